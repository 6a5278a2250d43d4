/*
 * Rewrites a compiled instruction list in place, replacing adjacent pairs with joined instructions
 * that do the same work in one step. Two passes run in order, because the second joins a constant
 * with a ConstMulVar made by the first.
 */
#include "program.h"

namespace marlog::formula {

namespace {
// One left-to-right pass joining adjacent pairs that `join` accepts.
template <class Join>
void JoinPairs(std::vector<Instruction>& code, Join join)
{
    // out never passes i, so writing the compacted list into the same vector overwrites only
    // entries already read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        Instruction joined;
        if (i + 1 < code.size() && join(code[i], code[i + 1], joined)) {
            code[out++] = joined;
            ++i;
        } else {
            code[out++] = code[i];
        }
    }
    code.resize(out);
}
} // namespace

void CombineInstructions(std::vector<Instruction>& code)
{
    JoinPairs(code, [](const Instruction& a, const Instruction& b, Instruction& joined) {
        joined.slot = a.slot;
        if (a.op == OpCode::AddConst && b.op == OpCode::MulVar) {
            joined.op = OpCode::ConstMulVar;
            joined.value = a.value;
            joined.slot = b.slot;
        } else if (a.op == OpCode::AddVar && b.op == OpCode::MulVar) {
            joined.op = OpCode::VarMulVar;
            joined.slot2 = b.slot;
        } else if (a.op == OpCode::AddVar && b.op == OpCode::MulConst) {
            joined.op = OpCode::VarMulConst;
            joined.value = b.value;
        } else if (a.op == OpCode::Store && b.op == OpCode::End) {
            joined.op = OpCode::StoreEnd;
        } else if (a.op == OpCode::StoreNoName && b.op == OpCode::End) {
            joined.op = OpCode::StoreNoNameEnd;
        } else {
            return false;
        }
        return true;
    });
    // "a + b * x", the linear calibration, as one instruction.
    JoinPairs(code, [](const Instruction& a, const Instruction& b, Instruction& joined) {
        // Trace for AddConst a, AddConst b, MulVar x. Pass one keeps a, since two constants don't
        // join, and makes ConstMulVar b x. This pass then yields ConstConstMulVar with value a and
        // value2 b.
        if (a.op != OpCode::AddConst || b.op != OpCode::ConstMulVar)
            return false;
        joined.op = OpCode::ConstConstMulVar;
        joined.value = a.value;
        joined.value2 = b.value;
        joined.slot = b.slot;
        return true;
    });
}

} // namespace marlog::formula
