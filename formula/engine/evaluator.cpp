/*
 * Interprets a compiled Program by threaded dispatch, carrying two registers: s, the value of the
 * current additive chain, and p, its last signed term, so that '*' and '/' can rescale that term
 * alone. Groups, calls and pow arguments keep the outer s and p in the caller's frame array and
 * restore them when they close, folding their value into the outer chain with the closing
 * instruction's operator. Store instructions end a term and write s to its variable slot; End or a
 * fused store-end returns. The fused instructions replay two or three simple ones in the same
 * operation order, so they give identical bits.
 */
#include "evaluator.h"

#include <cmath>

namespace marlog::formula {

// The instructions are dispatched through a table of label addresses, one
// indirect jump at the end of every handler, so that the processor can
// predict each handler's successor on its own.
//
// The order of the floating-point operations is part of the result: for
// "*" and "/" S - P first, then the product or quotient, then their sum.

#define MARLOG_APPLY(opIndex, v)          \
    do {                                  \
        const double v_ = (v);            \
        switch (opIndex) {                \
        case 0:                           \
            s = s + v_;                   \
            p = v_;                       \
            break;                        \
        case 1:                           \
            s = s - v_;                   \
            p = -v_;                      \
            break;                        \
        case 2: {                         \
            const double d_ = s - p;      \
            p = p * v_;                   \
            s = d_ + p;                   \
            break;                        \
        }                                 \
        default: {                        \
            const double d_ = s - p;      \
            p = p / v_;                   \
            s = d_ + p;                   \
            break;                        \
        }                                 \
        }                                 \
    } while (0)

double Evaluate(const Program& program, double* values, Frame* frames)
{
    // Indexed by OpCode value, so the label order must follow the enum's order; the assert below
    // checks only the count.
    static const void* const kHandlers[] = {
        &&AddConst, &&MulConst, &&AddVar, &&SubVar, &&MulVar, &&DivVar, &&Open, &&CloseAdd,
        &&CloseSub, &&CloseMul, &&CloseDiv, &&CallAdd, &&CallSub, &&CallMul, &&CallDiv, &&PowAdd,
        &&PowSub, &&PowMul, &&PowDiv, &&Store, &&StoreNoName, &&End, &&ConstMulVar,
        &&ConstConstMulVar, &&VarMulVar, &&VarMulConst, &&StoreEnd, &&StoreNoNameEnd,
    };
    static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == std::size_t(OpCode::StoreNoNameEnd) + 1);

    // Example 2+3*4: AddConst 2 gives s=2, p=2; AddConst 3 gives s=5, p=3; MulConst 4 gives d=2,
    // p=12, s=14.
    double s = 0.0;
    double p = 0.0;
    double result = 0.0;
    // sp points at the next free frame; Close and Call pop one frame, pow two.
    Frame* sp = frames;
    const Instruction* ip = program.code.data();

#define MARLOG_NEXT() goto* kHandlers[static_cast<std::uint8_t>((++ip)->op)]
    // The first dispatch reads the current instruction; every later one steps ip forward first.
    goto* kHandlers[static_cast<std::uint8_t>(ip->op)];

AddConst:
    s = s + ip->value;
    p = ip->value;
    MARLOG_NEXT();
MulConst : {
    const double d = s - p;
    p = p * ip->value;
    s = d + p;
    MARLOG_NEXT();
}
AddVar:
    MARLOG_APPLY(0, values[ip->slot]);
    MARLOG_NEXT();
// Subtraction stores -v as p, so a following '*' scales the negative term: 10-2*3 gives s=8, p=-2,
// then d=10, p=-6, s=4.
SubVar:
    MARLOG_APPLY(1, values[ip->slot]);
    MARLOG_NEXT();
MulVar:
    MARLOG_APPLY(2, values[ip->slot]);
    MARLOG_NEXT();
DivVar:
    MARLOG_APPLY(3, values[ip->slot]);
    MARLOG_NEXT();
// The group starts a fresh chain while the outer s and p wait in the frame.
Open:
    sp->s = s;
    sp->p = p;
    ++sp;
    s = 0.0;
    p = 0.0;
    MARLOG_NEXT();

#define MARLOG_CLOSE(opIndex)       \
    {                               \
        const double v = s;         \
        --sp;                       \
        s = sp->s;                  \
        p = sp->p;                  \
        MARLOG_APPLY(opIndex, v);   \
        MARLOG_NEXT();              \
    }
// The group's value is its own chain's s, combined into the restored outer chain with this label's
// operator.
CloseAdd:
    MARLOG_CLOSE(0)
CloseSub:
    MARLOG_CLOSE(1)
CloseMul:
    MARLOG_CLOSE(2)
CloseDiv:
    MARLOG_CLOSE(3)

#define MARLOG_CALL(opIndex)        \
    {                               \
        const double v = ip->fn(s); \
        --sp;                       \
        s = sp->s;                  \
        p = sp->p;                  \
        MARLOG_APPLY(opIndex, v);   \
        MARLOG_NEXT();              \
    }
CallAdd:
    // ip->fn is applied to the argument's value before the outer chain is restored.
    MARLOG_CALL(0)
CallSub:
    MARLOG_CALL(1)
CallMul:
    MARLOG_CALL(2)
CallDiv:
    MARLOG_CALL(3)

    // Ends the second argument's chain and the first's: the first
    // argument's value is the S saved when the second began.
#define MARLOG_POW(opIndex)                            \
    {                                                  \
        const double second = s;                       \
        sp -= 2;                                       \
        const double v = std::pow(sp[1].s, second);    \
        s = sp->s;                                     \
        p = sp->p;                                     \
        MARLOG_APPLY(opIndex, v);                      \
        MARLOG_NEXT();                                 \
    }
PowAdd:
    MARLOG_POW(0)
PowSub:
    MARLOG_POW(1)
PowMul:
    MARLOG_POW(2)
PowDiv:
    MARLOG_POW(3)

Store:
    // s and p are reset so that the next term starts at zero; result keeps this term's value for
    // End.
    values[ip->slot] = s;
    result = s;
    s = 0.0;
    p = 0.0;
    MARLOG_NEXT();
StoreNoName:
    result = s;
    s = 0.0;
    p = 0.0;
    MARLOG_NEXT();
End:
    // result is still 0.0 when no Store ran before End.
    return result;
StoreEnd:
    values[ip->slot] = s;
    return s;
// Returns s without writing a slot, as StoreNoName does.
StoreNoNameEnd:
    return s;

// The same steps as AddConst value followed by MulVar slot, in the same order, so the result
// matches to the bit.
ConstMulVar : {
    s = s + ip->value;
    p = ip->value;
    const double d = s - p;
    p = p * values[ip->slot];
    s = d + p;
    MARLOG_NEXT();
}
// Replays AddConst value, AddConst value2, then MulVar slot.
ConstConstMulVar : {
    s = s + ip->value;
    s = s + ip->value2;
    p = ip->value2;
    const double d = s - p;
    p = p * values[ip->slot];
    s = d + p;
    MARLOG_NEXT();
}
// Replays AddVar slot, then MulVar slot2.
VarMulVar : {
    const double a = values[ip->slot];
    s = s + a;
    p = a;
    const double d = s - p;
    p = p * values[ip->slot2];
    s = d + p;
    MARLOG_NEXT();
}
// Replays AddVar slot, then MulConst value.
VarMulConst : {
    const double a = values[ip->slot];
    s = s + a;
    p = a;
    const double d = s - p;
    p = p * ip->value;
    s = d + p;
    MARLOG_NEXT();
}

#undef MARLOG_NEXT
#undef MARLOG_CLOSE
#undef MARLOG_CALL
#undef MARLOG_POW
}

#undef MARLOG_APPLY

} // namespace marlog::formula
