/*
 * Translates one "name = definition;" statement into instructions, reading the definition left to
 * right with an explicit stack of contexts for groups, calls and pow's two arguments.
 * IndexParentheses first records each "(" 's matching ")" and each position's next comma, so
 * CloseOf and CommaIn answer with one lookup. Each nested context emits an Open and, when its text
 * ends, its closing instruction. completeSize follows the end of the last finished top-level term,
 * so Compile can cut a failed definition back to it.
 */
#include "termcompiler.h"

#include "charclasses.h"
#include "formulaerrors.h"
#include "platform/cnumbers.h"

#include <algorithm>
#include <limits>

namespace marlog::formula {

namespace {
// Marks a "(" with no match and a position with no later comma. It also bounds statement length,
// since positions are held as 32-bit values.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

inline unsigned char At(std::string_view t, std::size_t i) { return static_cast<unsigned char>(t[i]); }

// Folds one character of an operator run into the pending operator. "--" gives Add and "+-" gives
// Sub. After "*" or "/", a "-" changes nothing, and "-*" becomes Mul.
Operator Fold(Operator current, unsigned char c)
{
    switch (c) {
    case '-':
        if (current == Operator::Add)
            return Operator::Sub;
        if (current == Operator::Sub)
            return Operator::Add;
        return current; // lost after "*" or "/"
    case '*':
        return Operator::Mul;
    case '/':
        return Operator::Div;
    default:
        return current; // "+" and the space
    }
}

// One past the longest run of number characters starting at the digit at
// `begin`: digits; "." between digits; "e" or "E" after a digit and before
// a sign and a digit; that sign.
std::size_t NumberEnd(std::string_view t, std::size_t begin, std::size_t end)
{
    std::size_t s = begin + 1;
    while (s < end) {
        const unsigned char c = At(t, s);
        if (IsDigit(c)) {
            ++s;
        } else if (c == '.' && IsDigit(At(t, s - 1)) && s + 1 < end && IsDigit(At(t, s + 1))) {
            ++s;
        } else if ((c == 'e' || c == 'E') && IsDigit(At(t, s - 1)) && s + 2 < end
                   && (t[s + 1] == '+' || t[s + 1] == '-') && IsDigit(At(t, s + 2))) {
            ++s;
        } else if ((c == '+' || c == '-') && s >= begin + 2 && (t[s - 1] == 'e' || t[s - 1] == 'E')
                   && IsDigit(At(t, s - 2)) && s + 1 < end && IsDigit(At(t, s + 1))) {
            ++s;
        } else {
            break;
        }
    }
    return s;
}

Instruction Make(OpCode op)
{
    Instruction i;
    i.op = op;
    return i;
}
} // namespace

void TermCompiler::IndexParentheses(std::string_view text, std::size_t begin, std::size_t end)
{
    // Both tables are indexed by position in the statement. m_nextComma has one more entry, so
    // index end holds kNone and starts the backward fill.
    m_match.assign(end, kNone);
    m_nextComma.assign(end + 1, kNone);
    m_openStack.clear();
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] == '(') {
            m_openStack.push_back(std::uint32_t(i));
        } else if (text[i] == ')' && !m_openStack.empty()) {
            m_match[m_openStack.back()] = std::uint32_t(i);
            m_openStack.pop_back();
        }
    }
    for (std::size_t i = end; i-- > begin;)
        m_nextComma[i] = text[i] == ',' ? std::uint32_t(i) : m_nextComma[i + 1];
}

std::size_t TermCompiler::CloseOf(std::size_t open, std::size_t end) const
{
    const std::uint32_t m = m_match[open];
    // A "(" that is unmatched, or closed beyond this context's end, counts as closed at end. The
    // group then ends with the text it stands in.
    return m != kNone && m < end ? m : end;
}

std::size_t TermCompiler::CommaIn(std::size_t from, std::size_t end) const
{
    const std::uint32_t c = from < end ? m_nextComma[from] : kNone;
    return c != kNone && c < end ? c : end;
}

std::uint32_t TermCompiler::Compile(std::string_view statement, CVariablePool& pool, Program& program)
{
    const std::size_t semicolon = statement.size() - 1;
    std::uint32_t code = NoError;
    std::string name;
    bool named = false;

    if (statement.size() >= std::size_t(kNone)) {
        code = OutOfMemory;
    } else {
        // The name: every printable character before "=".
        std::size_t p = 0;
        // Blanks inside the name are dropped: "my var = x;" names the slot "myvar".
        for (; p < semicolon && statement[p] != '='; ++p)
            if (!IsBlank(At(statement, p)))
                name.push_back(statement[p]);
        if (p >= semicolon) {
            code = MissingEqualInFunctionTerm;
            name.clear();
        } else {
            named = true;
            std::size_t completeSize = program.code.size();
            code = CompileDefinition(statement, p + 1, semicolon, pool, program, completeSize);
            // Cuts the program back to the end of the last complete top-level term.
            if (code != NoError)
                program.code.resize(completeSize);
        }
    }

    if (!named || name.empty()) {
        program.code.push_back(Make(OpCode::StoreNoName));
    } else {
        Instruction store = Make(OpCode::Store);
        store.slot = pool.InternSlot(name);
        program.code.push_back(store);
        // Only a term that compiled in full makes its name known. A later term reading a failed
        // one gets UnknownVariable, though the slot exists either way.
        if (code == NoError)
            pool.SetSlot(store.slot, 0.0);
    }
    return code;
}

std::uint32_t TermCompiler::CompileDefinition(std::string_view t, std::size_t begin, std::size_t end,
                                              CVariablePool& pool, Program& program, std::size_t& completeSize)
{
    IndexParentheses(t, begin, end);
    auto& code = program.code;
    std::size_t frames = 0;
    // frames counts the chains open now, and maxFrames keeps the highest count over all statements
    // of the program.
    auto openFrame = [&] {
        code.push_back(Make(OpCode::Open));
        program.maxFrames = std::max(program.maxFrames, ++frames);
    };

    m_stack.clear();
    Context top;
    top.end = end;
    m_stack.push_back(top);
    std::size_t pos = begin;

    for (;;) {
        Context& c = m_stack.back();
        if (pos >= c.end) {
            if (c.kind == Kind::Top)
                return NoError;
            const Context done = c;
            switch (done.kind) {
            case Kind::Group:
                code.push_back(Make(WithOperator(OpCode::CloseAdd, done.op)));
                --frames;
                break;
            case Kind::Call: {
                Instruction call = Make(WithOperator(OpCode::CallAdd, done.op));
                call.fn = done.fn;
                code.push_back(call);
                --frames;
                break;
            }
            // Instead of being popped, the same context becomes the second argument with its own
            // Open. A pow therefore holds two frames until PowSecond releases both.
            case Kind::PowFirst:
                if (!done.hasSecond || done.secondBegin == done.secondEnd)
                    return ErrorInParenthesis;
                c.kind = Kind::PowSecond;
                c.end = done.secondEnd;
                pos = done.secondBegin;
                openFrame();
                continue;
            case Kind::PowSecond:
                code.push_back(Make(WithOperator(OpCode::PowAdd, done.op)));
                frames -= 2;
                break;
            case Kind::Top:
                break;
            }
            pos = done.resume;
            m_stack.pop_back();
            // Back at the top level, the closed context was a whole top-level term, so the program
            // up to here is complete.
            if (m_stack.size() == 1)
                completeSize = code.size();
            continue;
        }

        const bool top = c.kind == Kind::Top;
        const std::size_t cend = c.end;

        // The operator run before the term.
        std::size_t q = pos;
        while (q < cend && IsBlank(At(t, q)))
            ++q;
        Operator op = Operator::Add;
        if (q < cend && IsOperatorSign(At(t, q))) {
            for (; q < cend && IsOperatorRunChar(At(t, q)); ++q)
                op = Fold(op, At(t, q));
            pos = q;
        }

        std::size_t r = pos;
        while (r < cend && IsBlank(At(t, r)))
            ++r;
        if (r >= cend) // the ";" of the statement, or only blanks left in a group
            return top ? NoError : UnexpectedEndOfFunction;

        const unsigned char first = At(t, r);
        if (IsDigit(first)) {
            const std::size_t s = NumberEnd(t, r, cend);
            // The number's text up to a second point or exponent, read in
            // the C locale; beyond the double range it is the largest double.
            double v = marlog::CAtof(QByteArrayView(t.data() + r, qsizetype(s - r)));
            Instruction leaf;
            // The operator is applied at compile time: "-4" becomes AddConst -4 and "/4" becomes
            // MulConst 0.25.
            if (op == Operator::Sub) {
                v = -v;
            } else if (op == Operator::Div) {
                if (v == 0.0)
                    return ConstantDivisionByZero;
                v = 1.0 / v;
            }
            leaf.op = (op == Operator::Add || op == Operator::Sub) ? OpCode::AddConst : OpCode::MulConst;
            leaf.value = v;
            code.push_back(leaf);
            pos = s;
        } else if (IsNameChar(first)) {
            std::size_t s = r + 1;
            while (s < cend && IsNameChar(At(t, s)))
                ++s;
            const std::string_view name = t.substr(r, s - r);
            if (s < cend && t[s] == '(') {
                const int builtin = FindBuiltin(name);
                if (builtin < 0)
                    return UnknownFunction;
                if (m_stack.size() > std::size_t(MaxNestingDepth))
                    return NestingTooDeep;
                const std::size_t open = s;
                const std::size_t close = CloseOf(open, cend);
                Context call;
                // The call resumes after its ")" or, if unclosed, at the end of the enclosing
                // context.
                call.resume = close < cend ? close + 1 : cend;
                call.op = op;
                if (builtin == PowBuiltin()) {
                    // "a,b" needs at least three characters between the parentheses. Anything
                    // shorter is reported as an empty argument.
                    if (close - (open + 1) < 3)
                        return BuiltinAt(builtin).emptyArgCode;
                    const std::size_t comma = CommaIn(open + 1, close);
                    if (comma == open + 1)
                        return ErrorInParenthesis;
                    call.kind = Kind::PowFirst;
                    call.end = comma;
                    // Without a comma, the first argument runs to the ")" and PowFirst then fails.
                    // The second argument ends at the next comma or at the ")".
                    call.hasSecond = comma < close;
                    if (call.hasSecond) {
                        call.secondBegin = comma + 1;
                        call.secondEnd = CommaIn(comma + 1, close);
                    }
                } else {
                    if (close == open + 1)
                        return BuiltinAt(builtin).emptyArgCode;
                    call.kind = Kind::Call;
                    call.end = close;
                    call.fn = BuiltinAt(builtin).apply;
                }
                m_stack.push_back(call);
                openFrame();
                pos = open + 1;
                continue;
            }
            // Only known names can be read: a variable set before, or an earlier term that
            // compiled in full.
            const std::int32_t slot = pool.FindKnownSlot(name);
            if (slot < 0)
                return UnknownVariable;
            Instruction leaf = Make(WithOperator(OpCode::AddVar, op));
            leaf.slot = slot;
            code.push_back(leaf);
            pos = s;
        } else if (first == '(') {
            if (m_stack.size() > std::size_t(MaxNestingDepth))
                return NestingTooDeep;
            const std::size_t close = CloseOf(r, cend);
            if (close == r + 1)
                return ErrorInParenthesis;
            Context group;
            group.kind = Kind::Group;
            group.end = close;
            group.resume = close < cend ? close + 1 : cend;
            group.op = op;
            m_stack.push_back(group);
            openFrame();
            pos = r + 1;
            continue;
        } else {
            // Any other character fails, with ErrorInFunctionTerm at the top level and
            // ErrorInParenthesisOrArgument inside a group, call or argument.
            return top ? ErrorInFunctionTerm : ErrorInParenthesisOrArgument;
        }
        // A leaf at the top level ends a term, so the program up to here survives a later fault.
        // For example, "y = 1 + (x + )" keeps AddConst 1.
        if (m_stack.size() == 1)
            completeSize = code.size();
    }
}

} // namespace marlog::formula
