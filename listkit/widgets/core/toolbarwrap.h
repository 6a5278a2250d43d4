#pragma once
// Laying out a toolbar's buttons in rows: where the rows break when the
// bar is narrower than its buttons, and the size the rows take. A row
// breaks at the last plain separator before the overflow, so that a group
// of buttons stays together; only a group wider than the bar breaks inside.
#include <vector>

struct ToolbarItem {
    int width = 0;
    int height = 0;
    bool separator = false;
    bool custom = false; // a control placed on the bar (never a break)
    bool hidden = false;
    bool wrap = false;   // the row ends after this item
};

// Sets the wrap bits for rows at most `width` wide; the number of rows.
int WrapToolbar(std::vector<ToolbarItem>& items, int width);

struct ToolbarSize {
    int width = 0;
    int height = 0;
};
// The size of the rows as wrapped: a separator that ends a row counts no
// width and `wrappedSeparatorHeight` between the rows.
ToolbarSize ToolbarRowsSize(const std::vector<ToolbarItem>& items, int wrappedSeparatorHeight);

// A bar laid out across `length`: as many rows as wrapping at `length`
// gives, each as short as keeps that row count, so that the rows come out
// even instead of one full row and a short one. Gives the rows' width.
int SizeToolbarToWidth(std::vector<ToolbarItem>& items, int length, int wrappedSeparatorHeight);

// A bar docked on a side, sized to its length: wraps the items at the
// narrowest width whose rows are at most `length` high (one button a row
// when that fits, more buttons a row as the length shrinks) and gives that
// width. When even a single row is higher than `length`, one row it is.
int SizeToolbarToLength(std::vector<ToolbarItem>& items, int length, int wrappedSeparatorHeight);
