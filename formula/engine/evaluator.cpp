#include "evaluator.h"

#include <cmath>

namespace marlog::formula {

namespace {
// Applies the value v of a term with operator `op` to the chain (S, P).
// The order of the operations is part of the result: S - P first, then the
// product or quotient, then their sum.
inline void Apply(Operator op, double v, double& s, double& p)
{
    switch (op) {
    case Operator::Add:
        s = s + v;
        p = v;
        break;
    case Operator::Sub:
        s = s - v;
        p = -v;
        break;
    case Operator::Mul: {
        const double d = s - p;
        p = p * v;
        s = d + p;
        break;
    }
    case Operator::Div: {
        const double d = s - p;
        p = p / v;
        s = d + p;
        break;
    }
    }
}

inline Operator OperatorOf(OpCode op, OpCode base)
{
    return static_cast<Operator>(static_cast<std::uint8_t>(op) - static_cast<std::uint8_t>(base));
}
} // namespace

double Evaluate(const Program& program, double* values, Frame* frames)
{
    double s = 0.0;
    double p = 0.0;
    double result = 0.0;
    Frame* sp = frames;
    const Instruction* ip = program.code.data();
    const Instruction* const end = ip + program.code.size();
    for (; ip != end; ++ip) {
        switch (ip->op) {
        case OpCode::AddConst:
            s = s + ip->value;
            p = ip->value;
            break;
        case OpCode::MulConst: {
            const double d = s - p;
            p = p * ip->value;
            s = d + p;
            break;
        }
        case OpCode::AddVar:
        case OpCode::SubVar:
        case OpCode::MulVar:
        case OpCode::DivVar:
            Apply(OperatorOf(ip->op, OpCode::AddVar), values[ip->slot], s, p);
            break;
        case OpCode::Open:
            *sp++ = {s, p};
            s = 0.0;
            p = 0.0;
            break;
        case OpCode::CloseAdd:
        case OpCode::CloseSub:
        case OpCode::CloseMul:
        case OpCode::CloseDiv: {
            const double v = s;
            --sp;
            s = sp->s;
            p = sp->p;
            Apply(OperatorOf(ip->op, OpCode::CloseAdd), v, s, p);
            break;
        }
        case OpCode::CallAdd:
        case OpCode::CallSub:
        case OpCode::CallMul:
        case OpCode::CallDiv: {
            const double v = ip->fn(s);
            --sp;
            s = sp->s;
            p = sp->p;
            Apply(OperatorOf(ip->op, OpCode::CallAdd), v, s, p);
            break;
        }
        case OpCode::PowAdd:
        case OpCode::PowSub:
        case OpCode::PowMul:
        case OpCode::PowDiv: {
            const double second = s;
            sp -= 2;
            const double first = sp[1].s;
            s = sp->s;
            p = sp->p;
            Apply(OperatorOf(ip->op, OpCode::PowAdd), std::pow(first, second), s, p);
            break;
        }
        case OpCode::Store:
            values[ip->slot] = s;
            result = s;
            s = 0.0;
            p = 0.0;
            break;
        case OpCode::StoreNoName:
            result = s;
            s = 0.0;
            p = 0.0;
            break;
        }
    }
    return result;
}

} // namespace marlog::formula
