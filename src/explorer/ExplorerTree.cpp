#include "explorer/ExplorerTree.h"

#include "explorer/IExplorerTreeOwner.h"
#include "framework/ImageList.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {
// A drag of a node within the tree.
const QString kNodeFormat = QStringLiteral("application/x-torvane-explorer-node");
// A node keeps its item and image index as members: as item data roles they
// would cost two variants on each of many thousand nodes.
class ExplorerNode : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    ExplorerNode(void *data, int image) : QTreeWidgetItem(kType), m_data(data), m_image(image) {}

    // A screen reader hears what the icon shows: the node's kind, and its level.
    QVariant data(int column, int role) const override
    {
        if (role != Qt::AccessibleDescriptionRole)
            return QTreeWidgetItem::data(column, role);
        int level = 1;
        for (const QTreeWidgetItem *up = parent(); up; up = up->parent())
            ++level;
        const unsigned kind = level == 1   ? IDS_A11Y_KIND_PROJECT
                              : level == 2 ? IDS_A11Y_KIND_DRIVE
                                           : IDS_A11Y_KIND_GROUP;
        return Utils::LoadStringW(IDS_A11Y_KIND_LEVEL).arg(Utils::LoadStringW(kind)).arg(level);
    }

    void *const m_data;
    const int m_image;
};

const ExplorerNode *explorerNode(const QTreeWidgetItem *node)
{
    return node && node->type() == ExplorerNode::kType ? static_cast<const ExplorerNode *>(node) : nullptr;
}

constexpr int kBadgeRole = Qt::UserRole + 1;

// Draws a node's badge after its label, in the placeholder text colour.
class BadgeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString badge = index.data(kBadgeRole).toString();
        if (badge.isEmpty())
            return;
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = item.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect label = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const int gap = item.fontMetrics.averageCharWidth();
        const QRect area(label.left() + item.fontMetrics.horizontalAdvance(item.text) + 2 * gap, label.top(),
                         item.fontMetrics.horizontalAdvance(badge) + gap, label.height());
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, badge);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString badge = index.data(kBadgeRole).toString();
        if (!badge.isEmpty())
            size.rwidth() += option.fontMetrics.horizontalAdvance(badge) + 3 * option.fontMetrics.averageCharWidth();
        return size;
    }
};
} // namespace

ExplorerTree::ExplorerTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected node only selects: its name is edited with F2 or
    // the menu, so the shortcuts that follow act on the item, not on an editor.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new BadgeDelegate(this));
    // The owner shows the context menu on a right click; the main window's
    // own menu of bars must not appear as well.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_pOwner)
            m_pOwner->OnSelChanged();
    });
}

ExplorerTree::~ExplorerTree()
{
    // The nodes go away after this body; their selection changes reach nobody.
    m_pOwner = nullptr;
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, nullptr);
}

QTreeWidgetItem *ExplorerTree::makeNode(const QString &text, int image, void *data) const
{
    auto *node = new ExplorerNode(data, image);
    node->setText(0, text);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    if (m_pImages)
        node->setIcon(0, m_pImages->icon(image));
    return node;
}

void *ExplorerTree::nodeData(const QTreeWidgetItem *node)
{
    const ExplorerNode *own = explorerNode(node);
    return own ? own->m_data : nullptr;
}

int ExplorerTree::nodeImage(const QTreeWidgetItem *node)
{
    const ExplorerNode *own = explorerNode(node);
    return own ? own->m_image : 0;
}

void ExplorerTree::setBadge(QTreeWidgetItem *node, const QString &badge)
{
    if (node && ExplorerTree::badge(node) != badge)
        node->setData(0, kBadgeRole, badge.isEmpty() ? QVariant() : QVariant(badge));
}

QString ExplorerTree::badge(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kBadgeRole).toString() : QString();
}

QTreeWidgetItem *ExplorerTree::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void ExplorerTree::selectNode(QTreeWidgetItem *node)
{
    setCurrentItem(node);
}

QLineEdit *ExplorerTree::editControl() const
{
    // The view drops editors of removed nodes without closing them through us.
    if (m_editor && m_editIndex.isValid() && indexWidget(m_editIndex) == m_editor)
        return m_editor;
    return nullptr;
}

QLineEdit *ExplorerTree::editLabel(QTreeWidgetItem *node)
{
    if (!node)
        return nullptr;
    const QModelIndex index = indexFromItem(node);
    if (m_bEnding) {
        m_pendingEdit = index;
        return nullptr;
    }
    discardEditor();
    scrollTo(index);
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    return editControl();
}

void ExplorerTree::endEditLabelNow(bool cancel)
{
    QLineEdit *editor = editControl();
    if (!editor || m_bEnding)
        return;
    m_bEnding = true;
    const QString text = editor->text();
    if (m_pOwner)
        m_pOwner->OnEndLabelEdit(cancel ? nullptr : &text);
    discardEditor();
    m_bEnding = false;
    openPendingEdit();
}

bool ExplorerTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool result = QTreeWidget::edit(index, trigger, event);
    auto *editor = qobject_cast<QLineEdit *>(indexWidget(index));
    if (editor && editor != m_editor)
        beginLabelEdit(index, editor);
    return result;
}

void ExplorerTree::beginLabelEdit(const QModelIndex &index, QLineEdit *editor)
{
    m_editor = editor;
    m_editIndex = index;
    // Installed after the delegate's filter, so keys reach the owner first.
    editor->installEventFilter(this);
    if (m_pOwner && m_pOwner->OnBeginLabelEdit(*editor) != 0)
        discardEditor();
}

void ExplorerTree::discardEditor()
{
    QLineEdit *editor = editControl();
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
    if (!editor)
        return;
    editor->removeEventFilter(this);
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ExplorerTree::openPendingEdit()
{
    if (!m_pendingEdit.isValid())
        return;
    const QModelIndex index = m_pendingEdit;
    m_pendingEdit = QPersistentModelIndex();
    scrollTo(index);
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void ExplorerTree::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == editControl()) {
        endEditLabelNow(hint == QAbstractItemDelegate::RevertModelCache);
        return;
    }
    QTreeWidget::closeEditor(editor, hint);
}

void ExplorerTree::keyPressEvent(QKeyEvent *event)
{
    if (m_pOwner && m_pOwner->PreTranslateKey(event)) {
        event->accept();
        return;
    }
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && m_pOwner) {
        event->accept();
        m_pOwner->OnContextMenu(true);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ExplorerTree::mousePressEvent(QMouseEvent *event)
{
    // A right click leaves the selection to the owner.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ExplorerTree::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (m_pOwner)
            m_pOwner->OnContextMenu(false);
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void ExplorerTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    const bool handled = event->button() == Qt::LeftButton && m_pOwner && m_pOwner->OnDoubleClick() == 1;
    // The view's own handling also stops the edit that the first click of a
    // double click on the selected node asked for; it only must not toggle.
    const bool expands = expandsOnDoubleClick();
    if (handled)
        setExpandsOnDoubleClick(false);
    QTreeWidget::mouseDoubleClickEvent(event);
    setExpandsOnDoubleClick(expands);
}

bool ExplorerTree::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && m_pOwner && m_pOwner->WantsKey(static_cast<QKeyEvent *>(event))) {
        event->accept(); // comes back as a key press
        return true;
    }
    return QTreeWidget::event(event);
}

bool ExplorerTree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_editor && m_pOwner
        && m_pOwner->PreTranslateKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QTreeWidget::eventFilter(watched, event);
}

QStringList ExplorerTree::mimeTypes() const
{
    return {kNodeFormat};
}

// The tree's and the node's addresses: the drop looks the node up among its
// own before it uses it.
QMimeData *ExplorerTree::mimeData(const QList<QTreeWidgetItem *> &nodes) const
{
    if (nodes.size() != 1)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(kNodeFormat, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(quintptr(nodes.first())));
    return data;
}

QTreeWidgetItem *ExplorerTree::draggedNode(const QMimeData *data) const
{
    const QList<QByteArray> parts = data ? data->data(kNodeFormat).split(' ') : QList<QByteArray>();
    if (parts.size() != 2 || parts.at(0).toULongLong() != quintptr(this))
        return nullptr;
    const quintptr node = quintptr(parts.at(1).toULongLong());
    for (QTreeWidgetItemIterator it(const_cast<ExplorerTree *>(this)); *it; ++it) {
        if (quintptr(*it) == node)
            return *it;
    }
    return nullptr;
}

void ExplorerTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *node = selectedNode();
    QMimeData *data = node ? mimeData({node}) : nullptr;
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

bool ExplorerTree::acceptsDrop(QDropEvent *event) const
{
    QTreeWidgetItem *dragged = draggedNode(event->mimeData());
    return dragged && m_pOwner && m_pOwner->CanDropNode(dragged, itemAt(event->position().toPoint()));
}

void ExplorerTree::dragEnterEvent(QDragEnterEvent *event)
{
    // A file dragged over the tree goes on to the window, which opens it.
    if (draggedNode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExplorerTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ExplorerTree::dropEvent(QDropEvent *event)
{
    if (!acceptsDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_pOwner->OnDropNode(draggedNode(event->mimeData()), itemAt(event->position().toPoint()));
}
