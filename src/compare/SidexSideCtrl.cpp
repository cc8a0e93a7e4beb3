/*
 * Builds and lays out two paired trees with a selector above each and a source button, and turns
 * the user's actions into calls on m_pEventSink. The constructor makes the children while the sink
 * is still null, so each handler tests it when it runs. A click on the source button opens the
 * menu, whose command becomes a kind number through SourceKind; selector changes and double clicks
 * go straight to the sink.
 */
#include "compare/SidexSideCtrl.h"

#include "compare/ISidexSideCtrlEvent.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/MenuResource.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolButton>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcCompare, "torvane.compare")

QString controlName(int id)
{
    return QString::number(id);
}
} // namespace

// m_menuTarget is declared before m_pCommands, so it exists when the manager is given its address
// and is destroyed after the manager.
CSidexSideCtrl::CSidexSideCtrl(QWidget *parent)
    : QWidget(parent), m_pCommands(std::make_unique<CCommandManager>(&m_menuTarget))
{
    CreateChildren();
}

// Defined here, where CCommandManager is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CSidexSideCtrl::~CSidexSideCtrl() = default;

void CSidexSideCtrl::CreateChildren()
{
    const QString icons = m_pCommands->resourceRoot() + QStringLiteral("/icons/");
    m_imgState[1] = QIcon(icons + QStringLiteral("compare-equal.svg"));
    m_imgState[2] = QIcon(icons + QStringLiteral("compare-different.svg"));
    m_treeLeft = makeTree(IDC_SIDE_TREE_LEFT);
    m_treeRight = makeTree(IDC_SIDE_TREE_RIGHT);
    m_treeLeft->setAccessibleName(Utils::LoadStringW(IDS_A11Y_LEFT_TREE));
    m_treeRight->setAccessibleName(Utils::LoadStringW(IDS_A11Y_RIGHT_TREE));
    CBuddyTreeCtrl::Pair(m_treeLeft, m_treeRight);
    m_comboLeft = makeCombo(IDC_SIDE_COMBO_LEFT);
    m_comboRight = makeCombo(IDC_SIDE_COMBO_RIGHT);
    // Qt names a combo box by its current text on Linux: the side goes into the description there.
    for (const auto &[combo, side] :
         {std::pair{m_comboLeft, IDS_A11Y_LEFT_SOURCE}, {m_comboRight, IDS_A11Y_RIGHT_SOURCE}}) {
        combo->setAccessibleName(Utils::LoadStringW(side));
        combo->setAccessibleDescription(Utils::LoadStringW(side));
    }
    connect(m_comboLeft, &QComboBox::currentIndexChanged, this, [this] {
        if (m_pEventSink)
            m_pEventSink->OnLeftPathChanged(m_comboLeft->currentText());
    });
    connect(m_comboRight, &QComboBox::currentIndexChanged, this, [this] {
        if (m_pEventSink)
            m_pEventSink->OnRightPathChanged(m_comboRight->currentText());
    });
    m_btnSource = new QToolButton(this);
    m_btnSource->setObjectName(controlName(IDC_SIDE_SOURCE_BUTTON));
    m_btnSource->setText(Utils::LoadStringW(IDS_COMPARE_SOURCE));
    m_btnSource->setArrowType(Qt::DownArrow);
    m_btnSource->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_btnSource, &QToolButton::clicked, this, &CSidexSideCtrl::onSourceClicked);
    QString error;
    // A menu that fails to load is logged and leaves m_menuSource null; the rest of the control is
    // still set up, and onSourceClicked then does nothing.
    m_menuSource = MenuResource::loadPopup(this, IDR_COMPARE_SOURCE_MENU, 0, *m_pCommands, &error);
    if (!m_menuSource)
        qCWarning(lcCompare) << "no source menu:" << error;
    RecalcLayout();
}

CBuddyTreeCtrl *CSidexSideCtrl::makeTree(int id)
{
    auto *tree = new CBuddyTreeCtrl(this);
    tree->setObjectName(controlName(id));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIconSize(QSize(11, 11));
    tree->SetDoubleClickHandler([this, tree] { return onDoubleClick(tree); });
    return tree;
}

QComboBox *CSidexSideCtrl::makeCombo(int id)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(controlName(id));
    combo->setFont(font());
    return combo;
}

QIcon CSidexSideCtrl::StateIcon(int index) const
{
    // The test keeps an index such as -1 or 3 from reading outside m_imgState.
    return index == 1 || index == 2 ? m_imgState[index] : QIcon();
}

int CSidexSideCtrl::SourceKind(unsigned command)
{
    switch (command) {
    case ID_COMPARE_SOURCE_ONLINE:
        return 2;
    case ID_COMPARE_SOURCE_DEFAULTS:
        return 1;
    case ID_COMPARE_SOURCE_CONNECT:
        return 3;
    case ID_COMPARE_SOURCE_SNAPSHOT:
        return 4;
    default:
        return 0;
    }
}

void CSidexSideCtrl::onSourceClicked()
{
    if (!m_menuSource)
        return;
    const QAction *picked = m_menuSource->exec(m_btnSource->mapToGlobal(QPoint(0, m_btnSource->height())));
    const auto *command = dynamic_cast<const CCommandAction *>(picked);
    if (m_pEventSink)
        m_pEventSink->OnSourceSelected(SourceKind(command ? command->commandId() : 0));
}

bool CSidexSideCtrl::onDoubleClick(QTreeWidget *tree)
{
    if (!m_pEventSink)
        return false;
    m_pEventSink->OnItemDblClick(tree);
    return true;
}

void CSidexSideCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

// In a client area 600 wide and 400 high, half is 300: the left selector spans 0 to 300, the right
// one starts at 300 and is 200 wide, and the button takes the last 100. The trees start at 26 and
// are 374 high. qMax keeps the tree height and the right selector's width from going negative when
// the control is very small.
void CSidexSideCtrl::RecalcLayout()
{
    const QRect client = rect();
    const int l = client.left();
    const int t = client.top();
    const int half = client.width() / 2;
    const int treeHeight = qMax(0, client.height() - kTreeTop);
    m_comboLeft->setGeometry(l, t, half, kRow);
    m_comboRight->setGeometry(l + half, t, qMax(0, half - kButtonWidth), kRow);
    m_btnSource->setGeometry(l + client.width() - kButtonWidth, t - 1, kButtonWidth, m_comboRight->height());
    m_treeLeft->setGeometry(l, t + kTreeTop, half, treeHeight);
    m_treeRight->setGeometry(l + half, t + kTreeTop, half, treeHeight);
}

void FillPathSelector(QComboBox *selector, const QStringList &paths)
{
    // Filling is not the user's choice: no path event.
    const QSignalBlocker quiet(selector);
    // The blocker holds until the function returns, so all three calls below are silent. A caller
    // that wants the newly selected path acted on has to do that itself.
    selector->clear();
    selector->addItems(paths);
    selector->setCurrentIndex(paths.isEmpty() ? -1 : 0);
}
