#include "functiontermlist.h"

#include "functiontext.h"

namespace marlog::formula {

void CFunctionTermList::Clear()
{
    m_text.clear();
    m_program = Program();
    m_frames.clear();
    m_termCount = 0;
}

ParseResult CFunctionTermList::ParseImplementation(std::string_view text, CVariablePool& pool)
{
    Clear();
    m_program.code.clear();
    Implementation impl = ExtractImplementation(text);
    m_text = std::move(impl.text);

    ParseResult result {1, NoError};
    for (const StatementSpan& span : impl.statements) {
        const std::string_view statement(m_text.data() + span.begin, span.end - span.begin);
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
    return result;
}

} // namespace marlog::formula
