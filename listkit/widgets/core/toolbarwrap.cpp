/*
 * Breaks toolbar items into rows by setting their wrap bits, measures the wrapped rows, and
 * bisects widths with repeated WrapToolbar calls to even out rows or fit a docked length.
 * ToolbarRowsSize reads the wrap bits that WrapToolbar set. Each sizing function leaves the items
 * wrapped at the width it returns.
 */
#include "toolbarwrap.h"

#include <algorithm>

int WrapToolbar(std::vector<ToolbarItem>& items, int width)
{
    // Old bits are cleared because the backward searches stop at any wrap bit.
    for (ToolbarItem& item : items)
        item.wrap = false;
    const int count = static_cast<int>(items.size());
    int rows = 1;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        if (items[static_cast<std::size_t>(i)].hidden)
            continue;
        x += items[static_cast<std::size_t>(i)].width;
        // x includes this item; the row still fits while its running width is at most width.
        if (x <= width)
            continue;
        // Back from this item, not past an earlier break: a plain
        // separator first, else any button before this one.
        int at = -1;
        // The search includes item i, so an overflowing plain separator becomes the break itself;
        // hidden and custom separators are passed over.
        for (int j = i; j >= 0 && !items[static_cast<std::size_t>(j)].wrap; --j) {
            const ToolbarItem& c = items[static_cast<std::size_t>(j)];
            if (c.separator && !c.custom && !c.hidden) {
                at = j;
                break;
            }
        }
        if (at < 0) {
            // When no candidate is found, e.g. an item wider than width at a row's start, no break
            // is set and x keeps growing.
            for (int j = i - 1; j >= 0 && !items[static_cast<std::size_t>(j)].wrap; --j) {
                const ToolbarItem& c = items[static_cast<std::size_t>(j)];
                if (!c.hidden && !c.custom) {
                    at = j;
                    break;
                }
            }
        }
        if (at >= 0) {
            items[static_cast<std::size_t>(at)].wrap = true;
            ++rows;
            // The loop's ++i resumes after the break item with x reset, so the items after it are
            // measured afresh in the new row.
            i = at;
            x = 0;
        }
    }
    return rows;
}

ToolbarSize ToolbarRowsSize(const std::vector<ToolbarItem>& items, int wrappedSeparatorHeight)
{
    ToolbarSize size;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const ToolbarItem& item : items) {
        if (item.hidden)
            continue;
        // A wrapped separator adds no width and puts wrappedSeparatorHeight between rows; e.g. two
        // 22-high rows with gap 6 place the second at y 28 and give height 50.
        const bool gap = item.separator && item.wrap;
        const int width = gap ? 0 : item.width;
        const int height = gap ? wrappedSeparatorHeight : item.height;
        x += width;
        size.width = std::max(size.width, x);
        if (!gap) {
            rowHeight = std::max(rowHeight, height);
            size.height = std::max(size.height, y + height);
        }
        if (item.wrap) {
            y += rowHeight + (gap ? height : 0);
            x = 0;
            rowHeight = 0;
        }
    }
    return size;
}

int SizeToolbarToWidth(std::vector<ToolbarItem>& items, int length, int wrappedSeparatorHeight)
{
    const int rows = WrapToolbar(items, length);
    // When wrapping at 0 gives the same count, no search is made and the items stay wrapped at
    // length.
    if (WrapToolbar(items, 0) != rows) {
        // The narrowest width that still gives that many rows: wrapping at
        // `narrow` gives more, wrapping at `wide` gives as many.
        int narrow = 0;
        int wide = length;
        // Invariant: wrapping at narrow does not give rows, wrapping at wide does; the loop ends
        // with them adjacent.
        while (wide - narrow > 1) {
            const int middle = narrow + (wide - narrow) / 2;
            if (WrapToolbar(items, middle) == rows)
                wide = middle;
            else
                narrow = middle;
        }
        WrapToolbar(items, wide);
    }
    // The items are rewrapped at the measured width, so the returned width and the wrap bits
    // agree.
    const int width = ToolbarRowsSize(items, wrappedSeparatorHeight).width;
    WrapToolbar(items, width);
    return width;
}

int SizeToolbarToLength(std::vector<ToolbarItem>& items, int length, int wrappedSeparatorHeight)
{
    constexpr int kWidest = 32767;
    const auto heightAt = [&](int width) {
        WrapToolbar(items, width);
        return ToolbarRowsSize(items, wrappedSeparatorHeight).height;
    };
    // Rows at width 0 already fit, so 0 is returned.
    if (heightAt(0) <= length)
        return 0;
    // Rows too high even at the widest width give kWidest, leaving the items wrapped there.
    if (heightAt(kWidest) > length)
        return kWidest;
    // Bisection between a width that is too narrow and one that fits.
    int narrow = 0;
    int wide = kWidest;
    // Invariant: rows at narrow are higher than length, rows at wide fit.
    while (wide - narrow > 1) {
        const int middle = narrow + (wide - narrow) / 2;
        if (heightAt(middle) <= length)
            wide = middle;
        else
            narrow = middle;
    }
    WrapToolbar(items, wide);
    return wide;
}
