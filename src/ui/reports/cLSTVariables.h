#pragma once
// The list of the report variables sheet: two columns (name, value) under two
// header rows, "Built In" and "Custom". The column-0 tag tells a row's kind:
// "<h>" a header row, "<v>" a custom variable ("(%-NAME%)", editable), none a
// built-in variable. Only custom rows can be edited: the name at most 20
// characters, the value at most 200. When an edit ends the name gets its
// delimiters back and the value loses every "(%", so a value never holds the
// start of a variable name. Main thread.

#include "widgets/lists/MegaListbox.h"

// How the name of a custom variable opens: "(%-CLIENT%)".
inline const QString kCustomVariableStart = QStringLiteral("(%-");

class cLSTVariables : public MegaListbox {
    Q_OBJECT
public:
    static constexpr int kNameLimit = 20;
    static constexpr int kValueLimit = 200;

    explicit cLSTVariables(QWidget* parent = nullptr);

    void AddHeader(const QString& title);
    // Adds a variable row to the group of the header (before the next header,
    // or at the end; at the end when no row has that title).
    void AddToHeader(const QString& header, const QString& name, const QString& value);
    bool IsHeader(int row) const;
    bool IsCustomVariable(int row) const;
    QString VariableName(int row) const { return Cell(row, 0); }
    QString VariableValue(int row) const { return Cell(row, 1); }

    // What an edited name or value becomes when the edit ends.
    static QString FinishName(const QString& typed);
    static QString FinishValue(const QString& typed);

protected:
    void Open() override;
    bool CellBackgroundPaint(Graphics& g, int row, int column) override;
    bool CellTextPaint(Graphics& g, int row, int column, int x, int y) override;
    bool CellClick(int row, int column, int x, int y) override;
    void CellGotFocus(int row, int column) override;
    void CellAction(int row, int column) override;
};
