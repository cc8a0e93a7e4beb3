/*
 * Edits a cell with a drop-down when its row's parameter has choices, and leaves other cells to
 * QStyledItemDelegate. The stored numbers travel as item data: createEditor fills them in,
 * setEditorData selects by them and setModelData writes the chosen one back. The edit ends with
 * the drop-down's list: a pick is committed, any other closing reverts.
 */
#include "views/ChoiceDelegate.h"

#include "model/ParameterInfo.h"
#include "model/PluginText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

namespace {
// Tells when the drop-down's list hides, whatever closed it: a pick,
// Escape or a click outside.
class ListHideWatch : public QObject
{
public:
    // The parent owns the watch, so the callback goes away together with the drop-down it
    // captures.
    ListHideWatch(QObject *parent, std::function<void()> hidden) : QObject(parent), m_hidden(std::move(hidden)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_hidden();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_hidden;
};
} // namespace

CChoiceDelegate::CChoiceDelegate(const IPluginText &texts, ParameterAt parameterAt, QObject *parent)
    : QStyledItemDelegate(parent), m_texts(texts), m_parameterAt(std::move(parameterAt))
{
}

// Null covers both a row without a parameter and one without choices. The editor functions all ask
// here, so they agree on which cells get a drop-down.
const ParameterInfo *CChoiceDelegate::choicesOf(const QModelIndex &index) const
{
    const ParameterInfo *parameter = m_parameterAt(index.row());
    return parameter && !parameter->choices.isEmpty() ? parameter : nullptr;
}

QWidget *CChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const ParameterInfo *parameter = choicesOf(index);
    if (!parameter)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("choices"));
    box->setAccessibleName(m_texts.Text(parameter->name));
    const qint64 stored = index.data(kStoredRole).toLongLong();
    // A stored number outside the choices gets its own entry at the top; without it the box would
    // show the first choice as if it were stored.
    if (!parameter->ChoiceText(stored))
        box->addItem(m_texts.Text(IDS_VELMORA_NOT_A_CHOICE_ENTRY).arg(parameter->Format(stored)), stored);
    for (const ParameterChoice &choice : parameter->choices)
        box->addItem(parameter->ShownText(choice.value, m_texts), choice.value);
    // The delegate's signals end the edit; Qt gives createEditor a const this.
    const_cast<CChoiceDelegate *>(this)->endWithList(box);
    // Once the view has placed the editor in its cell.
    QTimer::singleShot(0, box, &QComboBox::showPopup);
    return box;
}

void CChoiceDelegate::endWithList(QComboBox *box)
{
    // A pick hides the list first and is told right after, in the same event.
    auto closing = std::make_shared<bool>(false);
    auto picked = std::make_shared<bool>(false);
    connect(box, &QComboBox::activated, box, [this, box, closing, picked] {
        // Counts only while the list is closing, so a change made on the box with the list shut
        // does not end the edit; picked keeps a second signal from committing again.
        if (!*closing || *picked)
            return;
        *picked = true;
        Q_EMIT commitData(box);
        Q_EMIT closeEditor(box, NoHint);
    });
    QWidget *list = box->view()->window();
    list->installEventFilter(new ListHideWatch(box, [this, box, closing, picked] {
        *closing = true;
        // At the hide it is not yet known whether a pick follows, so the decision waits for the
        // event loop. After a pick, picked is already set and nothing is reverted; after Escape it
        // is not. With box as context, the timer dies with the editor.
        QTimer::singleShot(0, box, [this, box, closing, picked] {
            *closing = false;
            if (!*picked)
                Q_EMIT closeEditor(box, RevertModelCache);
        });
    }));
}

void CChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box || !choicesOf(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // findData gives -1 for an unknown number, which would leave the box blank; the first entry is
    // taken instead.
    box->setCurrentIndex(std::max(0, box->findData(index.data(kStoredRole).toLongLong())));
}

void CChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    const ParameterInfo *parameter = choicesOf(index);
    if (!box || !parameter) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, parameter->Format(box->currentData().toLongLong()), Qt::EditRole);
}
