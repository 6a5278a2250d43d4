#pragma once
// What the report list's cell editors decide without a window: the next
// editable cell for Tab and Shift+Tab, a drop list's choice by a typed
// letter, and a drop-down's completion of the typed text.
#include <QString>
#include <QStringList>

#include <functional>

// Codes an editor sends with WM_CELL_NAVIGATE.
enum CellNavigate : int {
    NAV_NEXT_EDITABLE = 0,
    NAV_PREV_EDITABLE = 1,
    NAV_FOCUS_LEFT = 2,
    NAV_FOCUS_RIGHT = 3,
    NAV_ROW_UP = 4,
    NAV_ROW_DOWN = 5,
};

struct CellPosition {
    int row = -1;
    int column = -1;
    bool Valid() const { return row >= 0 && column >= 0; }
};

// The next (forward) or previous cell after `from` in reading order whose
// column position is editable; invalid past the last or before the first row.
CellPosition NextEditableCell(CellPosition from, int rowCount, int columnCount,
    const std::function<bool(int column)>& editable, bool forward);

// The first non-empty choice starting with `letter` (case-sensitive),
// searched from `current` (itself included) to the end, then from the
// start up to `current`; -1 when none.
int FindChoiceByLetter(const QStringList& choices, int current, QChar letter);

// The first choice beginning with `typed`, ignoring case; -1 when none or
// when `typed` is empty.
int FindCompletion(const QStringList& choices, const QString& typed);

// The index of the first non-empty choice equal to `text`; -1 when none.
int FindExactChoice(const QStringList& choices, const QString& text);
