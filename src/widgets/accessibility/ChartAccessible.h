#pragma once
// The screen reader's view of a chart on screen: its title as the name, what
// it shows (each curve with its last value) as the description, and its data
// as a table, one row per value of the horizontal axis (a date or a number)
// and a column per curve shown.

#include "widgets/accessibility/TableAccessible.h"

#include <QStringList>

class PlotmarkCanvas;

class ChartAccessible : public TableAccessible {
public:
    explicit ChartAccessible(PlotmarkCanvas* chart);

    QString text(QAccessible::Text t) const override;

    int Rows() const override;
    int Columns() const override;
    bool HeadingsShown() const override { return true; }
    QString Heading(int column) const override;
    QString CellText(int row, int column) const override;

    // The chart's data as the table shows it: headings, then each row's texts.
    struct Data {
        QStringList headings;
        QList<QStringList> rows;
    };
    static Data Read(PlotmarkCanvas* chart);
    static QString Describe(PlotmarkCanvas* chart);

private:
    PlotmarkCanvas* Chart() const;
};
