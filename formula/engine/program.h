#pragma once
// A compiled function: one flat list of instructions over the slots of a
// variable pool.
//
// Every chain (a function term's definition, a group, an argument) is
// computed left to right with a running sum S and a last product P, both 0
// at its start. A term with value v and operator o updates them:
//   "+": S = S + v,             P = v
//   "-": S = S - v,             P = -v
//   "*": S = (S - P) + P * v,   P = P * v
//   "/": S = (S - P) + P / v,   P = P / v
// The value of a chain is its S. A number carries its sign and reciprocal
// already ("-" and "/" applied at compile time), so it only needs the "+"
// and "*" forms.
//
// Open saves S and P and starts a new chain; Close / Call / Pow end it and
// apply its value (or the function of it) to the saved chain. Store ends a
// function term: its S is the function's value so far and is written to the
// term's slot.
#include "builtins.h"

#include <cstdint>
#include <vector>

namespace marlog::formula {

enum class Operator : std::uint8_t { Add = 0, Sub = 1, Mul = 2, Div = 3 };

enum class OpCode : std::uint8_t {
    AddConst,
    MulConst,
    AddVar, // + Operator: AddVar, SubVar, MulVar, DivVar
    SubVar,
    MulVar,
    DivVar,
    Open,
    CloseAdd, // + Operator
    CloseSub,
    CloseMul,
    CloseDiv,
    CallAdd, // + Operator; function in `fn`
    CallSub,
    CallMul,
    CallDiv,
    PowAdd, // + Operator; ends two chains: the first and the second argument
    PowSub,
    PowMul,
    PowDiv,
    Store,       // function term with a name: slot in `slot`
    StoreNoName, // function term without a name
    End,         // last instruction of every program
    // Two leaves of one chain in one instruction (the same operations as
    // the two on their own, in the same order):
    ConstMulVar, // AddConst `value`, then MulVar `slot`
    ConstConstMulVar, // AddConst `value`, then AddConst `value2`, then MulVar `slot`
    VarMulVar,   // AddVar `slot`, then MulVar `slot2`
    VarMulConst, // AddVar `slot`, then MulConst `value`
    // The last Store of a program followed by End.
    StoreEnd,
    StoreNoNameEnd,
};

inline OpCode WithOperator(OpCode base, Operator op)
{
    return static_cast<OpCode>(static_cast<std::uint8_t>(base) + static_cast<std::uint8_t>(op));
}

struct Instruction {
    double value = 0.0; // AddConst, MulConst and the joined instructions
    union {
        double value2 = 0.0; // ConstConstMulVar
        UnaryFunction fn;    // Call*
        std::int32_t slot2;  // VarMulVar
    };
    std::int32_t slot = 0; // *Var, Store
    OpCode op = OpCode::AddConst;
};
static_assert(sizeof(Instruction) == 24);

struct Frame {
    double s;
    double p;
};

inline Instruction EndInstruction()
{
    Instruction end;
    end.op = OpCode::End;
    return end;
}

// Joins pairs of instructions into the combined ones above.
void CombineInstructions(std::vector<Instruction>& code);

struct Program {
    // Ends with End.
    std::vector<Instruction> code = {EndInstruction()};
    // The most chains open at once; evaluation keeps that many frames.
    std::size_t maxFrames = 0;
};

} // namespace marlog::formula
