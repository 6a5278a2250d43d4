/*
 * Compiles a function text's statements into one program and evaluates it, with a shortcut for a
 * program made of one linear term. ParseImplementation cuts the text, compiles each statement,
 * joins the instructions and then looks for the shortcut; NoteValue keeps the shortcut's value in
 * step with its input slot.
 */
#include "functiontermlist.h"

#include "functiontext.h"

namespace marlog::formula {

void CFunctionTermList::Clear()
{
    m_text.clear();
    m_program = Program();
    m_frames.clear();
    m_termCount = 0;
    m_affine = AffineTerm();
}

CFunctionTermList::AffineTerm CFunctionTermList::FindAffineTerm(const Program& program)
{
    AffineTerm t;
    const std::vector<Instruction>& code = program.code;
    if (code.size() != 2)
        return t;
    const Instruction& first = code[0];
    const Instruction& last = code[1];
    if (last.op != OpCode::StoreEnd && last.op != OpCode::StoreNoNameEnd)
        return t;
    // The chain starts with S = P = 0.
    double s = 0.0;
    if (first.op == OpCode::ConstConstMulVar) {
        s = s + first.value;
        s = s + first.value2;
        t.m = first.value2;
    } else if (first.op == OpCode::ConstMulVar) {
        s = s + first.value;
        t.m = first.value;
    } else {
        return t;
    }
    // k repeats the evaluator's fold. For "1 + 2 * x": s = 0 + 1 + 2 = 3 and m = 2, so k = 3 - 2 =
    // 1. For "2 * x": k = 2 - 2 = 0.
    t.k = s - t.m;
    t.input = first.slot;
    t.store = last.op == OpCode::StoreEnd ? last.slot : -1;
    if (t.store == t.input)
        return AffineTerm();
    t.on = true;
    return t;
}

void CFunctionTermList::TakeInputFrom(CVariablePool& pool)
{
    if (m_affine.on)
        NoteValue(pool.Values(), m_affine.input, pool.Value(std::int32_t(m_affine.input)));
}

ParseResult CFunctionTermList::ParseImplementation(std::string_view text, CVariablePool& pool)
{
    Clear();
    // Program() starts with an End instruction, so it is dropped here and the statements are
    // appended before the End pushed after the loop.
    m_program.code.clear();
    Implementation impl = ExtractImplementation(text);
    m_text = std::move(impl.text);

    ParseResult result {1, NoError};
    for (const StatementSpan& span : impl.statements) {
        const std::string_view statement(m_text.data() + span.begin, span.end - span.begin);
        // A bare ";" has size 1. It adds no term, but the line count still advances past it.
        if (statement.size() > 1) {
            ++m_termCount;
            const std::uint32_t code = m_compiler.Compile(statement, pool, m_program);
            if (code != NoError) {
                result.code = code;
                break;
            }
        }
        ++result.line;
    }
    m_program.code.push_back(EndInstruction());
    CombineInstructions(m_program.code);
    m_frames.assign(m_program.maxFrames, Frame {0.0, 0.0});
    m_affine = FindAffineTerm(m_program);
    if (m_affine.on && m_affine.store < 0)
        m_affine.store = pool.AddUnnamedSlot();
    TakeInputFrom(pool);
    return result;
}

} // namespace marlog::formula
