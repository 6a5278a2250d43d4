#pragma once
// The function terms of a function text, compiled into one program.
//
// Statements are numbered from 1 in the order of the implementation text,
// and every statement counts, a bare ";" too: a bare ";" (from ";;") has
// nothing to compute and adds no function term, but the statements after
// it keep their place in the count. A successful parse reports the number
// the next statement would have had (the count of statements plus 1).
#include "evaluator.h"
#include "formulaerrors.h"
#include "program.h"
#include "termcompiler.h"
#include "variablepool.h"

#include <string>
#include <string_view>
#include <vector>

namespace marlog::formula {

class CFunctionTermList {
public:
    // Drops the previous terms and compiles those of the full function
    // text (declarations are skipped). Stops at the first fault; the terms
    // before it stay, and so does the part of the faulty term's chain that
    // was complete before the fault.
    ParseResult ParseImplementation(std::string_view text, CVariablePool& pool);
    // The value of the last function term, each term's value stored under
    // its name; 0.0 when there are no terms.
    double EvaluateTerms(CVariablePool& pool)
    {
        double s;
        if (EvaluateShortcut(&s))
            return s;
        return EvaluateInEvaluator(pool);
    }
    // EvaluateTerms for a function with a shortcut: the value in *result
    // and true; false (nothing computed) otherwise.
    bool EvaluateShortcut(double* result) const
    {
        if (!m_affine.on)
            return false;
        *result = m_affine.value;
        return true;
    }
    // To be told of every value stored in a slot after the terms are
    // compiled: the linear calibration computes its value, and stores it
    // under the term's name, as soon as its input arrives.
    void NoteValue(double* values, std::ptrdiff_t slot, double value)
    {
        if (slot == m_affine.input) [[likely]] {
            const double s = m_affine.k + m_affine.m * value;
            m_affine.value = s;
            values[m_affine.store] = s;
        }
    }
    // Takes the shortcut's input again from the pool, after the pool was
    // changed other than slot by slot (cleared, or loaded anew).
    void TakeInputFrom(CVariablePool& pool);
    // The same through the evaluator even where a shortcut applies.
    double EvaluateInEvaluator(CVariablePool& pool) { return Evaluate(m_program, pool.Values(), m_frames.data()); }
    void Clear();

    const std::string& ImplementationText() const { return m_text; }
    std::size_t TermCount() const { return m_termCount; }

private:
    // A function of one term "a + b * x" (or "b * x"), the linear
    // calibration, computed without the evaluator. k is what the chain's
    // running sum minus its last product comes to before x is read, folded
    // with the same operations the evaluator would do, so the value
    // k + m * x is the same to the bit. A term stored under its own input's
    // name ("x = a + b * x") feeds on itself and keeps the evaluator.
    struct AffineTerm {
        bool on = false;
        double k = 0.0;
        double m = 0.0;
        double value = 0.0;       // k + m * x for the input's current value, also in the term's slot
        std::ptrdiff_t input = -1; // x's slot; -1 when off
        std::ptrdiff_t store = -1; // the term's slot; an unnamed slot for a term without a name
    };
    static AffineTerm FindAffineTerm(const Program& program);

    std::string m_text;
    Program m_program;
    std::vector<Frame> m_frames;
    std::size_t m_termCount = 0;
    AffineTerm m_affine;
    TermCompiler m_compiler;
};

} // namespace marlog::formula
