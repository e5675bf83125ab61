#pragma once
// A MegaListbox shown off-screen at a fixed size, with the list's own handling
// of clicks, keys and paints reachable from the tests.

#include "Context.h"
#include "widgets/lists/MegaListbox.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class TestListbox : public MegaListbox {
public:
    using MegaListbox::DoTabKey;
    using MegaListbox::HandleCellClick;
    using MegaListbox::HandleChange;
    using MegaListbox::HandleDoubleClick;
    using MegaListbox::HandleDragExit;
    using MegaListbox::HandleDragOver;
    using MegaListbox::HandleDropObject;
    using MegaListbox::HandleKeyDown;
    using MegaListbox::HandleMouseDown;
    using MegaListbox::HandleMouseMove;
    using MegaListbox::HandleMouseUp;
    int DoubleClickTicks = 30;

protected:
    int DoubleClickTime() const override { return DoubleClickTicks; }
};

// A list of the given size and columns, shown (so its geometry is real) and opened.
inline std::unique_ptr<TestListbox> MakeList(int columns = 1, int width = 300, int height = 240, int rowHeight = 24) {
    auto list = std::make_unique<TestListbox>();
    list->SetColumnCount(columns);
    list->SetDefaultRowHeight(rowHeight);
    list->resize(width, height);
    list->show();
    QApplication::sendPostedEvents();
    list->OpenControl();
    return list;
}

inline void AddRows(MegaListbox& list, const QStringList& rows) {
    for (const QString& r : rows) {
        list.AddRow(r.split(QLatin1Char('|')));
    }
}

// The list's ticks, moved by the test.
struct FakeTicks {
    qint64 now = 1000;
    qvtest::Context clock{[this](AppContext& c) { c.ticks = [this] { return now; }; }};
};
