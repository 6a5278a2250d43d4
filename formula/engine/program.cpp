#include "program.h"

namespace marlog::formula {

void CombineInstructions(std::vector<Instruction>& code)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const Instruction a = code[i];
        if (i + 1 < code.size()) {
            const Instruction& b = code[i + 1];
            Instruction joined;
            joined.slot = a.slot;
            bool join = true;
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
                join = false;
            }
            if (join) {
                code[out++] = joined;
                ++i;
                continue;
            }
        }
        code[out++] = a;
    }
    code.resize(out);
}

} // namespace marlog::formula
