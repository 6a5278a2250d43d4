#pragma once
// A recording owner for report list tests: answers cell requests from a
// script and remembers every request and every text asked for.
#include "listkit/reportlist/reportlistview.h"
#include "platform/winmessages.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

struct RecordedRequest {
    CellRequestKind kind;
    int row;
    int column;
    std::uint32_t itemData;
};

struct RecordedText {
    int row;
    int position;
    int id;
};

class RecordingOwner : public QWidget {
public:
    std::vector<RecordedRequest> requests;
    std::vector<RecordedText> texts;
    // Fills the request's answer; returns the answer (0 = not handled).
    std::function<int(CellDataRequest&)> answer;
    // Text of a cell by id; default "r<row>c<id>".
    std::function<QString(int row, int id)> text = [](int row, int id) {
        return QStringLiteral("r%1c%2").arg(row).arg(id);
    };

    void Attach(CReportListView* list)
    {
        list->SetNotifyTarget(this);
        list->SetOwnerTextCallback([this](QWidget*, int row, int position, int id, std::uint32_t, QString& out) {
            texts.push_back({ row, position, id });
            out = text(row, id);
        });
    }
    void Reset()
    {
        requests.clear();
        texts.clear();
    }
    std::vector<RecordedRequest> FormatRequests() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : requests)
            if (r.kind == CellRequestKind::Format)
                out.push_back(r);
        return out;
    }

protected:
    bool event(QEvent* e) override
    {
        if (CellDataRequest* request = CellDataRequestOf(e)) {
            requests.push_back({ request->kind, request->row, request->column, request->itemData });
            const int result = answer ? answer(*request) : 0;
            static_cast<WindowMessageEvent*>(e)->setResult(result);
            return true;
        }
        return QWidget::event(e);
    }
};

// Pixel helpers over a grabbed viewport.
inline int CountColor(const QImage& image, const QRect& area, const QColor& color)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb())
                ++n;
    return n;
}

// Height of the band of lines holding pixels of the given colour.
inline int InkHeight(const QImage& image, const QRect& area, const QColor& ink)
{
    int top = -1;
    int bottom = -1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y).rgb() == ink.rgb()) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}
