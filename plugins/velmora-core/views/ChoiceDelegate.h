#pragma once

#include <QStyledItemDelegate>

#include <functional>

class IPluginText;
class QComboBox;
struct ParameterInfo;

// Edits the value cell of a value with a choice list with a drop-down of the
// choices' texts, opened as the edit starts: arrows or the mouse pick, Enter
// or a click takes the pick, Escape or a click elsewhere keeps the value.
// The pick goes to the cell as its number, so that the table's edit of a
// typed number takes it. A stored number that no choice has is offered as
// the first entry, marked, so that a drop-down opened and closed keeps it.
// Other cells are edited as plain text.
class CChoiceDelegate : public QStyledItemDelegate
{
public:
    // On a value cell: the stored number.
    static constexpr int kStoredRole = Qt::UserRole + 1;
    // The parameter of a table row; null for none.
    using ParameterAt = std::function<const ParameterInfo *(int row)>;

    CChoiceDelegate(const IPluginText &texts, ParameterAt parameterAt, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    // The parameter of the cell when it has choices; null otherwise.
    const ParameterInfo *choicesOf(const QModelIndex &index) const;
    // Ends the edit when the drop-down closes: with the pick or without.
    void endWithList(QComboBox *box);

    const IPluginText &m_texts; // not owned: the plug-in's
    ParameterAt m_parameterAt;
};
