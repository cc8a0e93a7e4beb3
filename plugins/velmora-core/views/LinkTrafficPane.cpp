#include "views/LinkTrafficPane.h"

#include "items/DriveContext.h"
#include "link/LinkTrafficLog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

QString CLinkTrafficPane::RegistrationName()
{
    return QStringLiteral("Link traffic");
}

CLinkTrafficPane::CLinkTrafficPane(DriveContext &context, CLinkTrafficLog &log, QWidget *parent)
    : QDockWidget(context.Text(IDS_VELMORA_TRAFFIC_TITLE), parent), m_context(context), m_log(log)
{
    // The frame saves and restores docking state by object name.
    setObjectName(QStringLiteral("VelmoraLinkTraffic"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    auto *bar = new QHBoxLayout;
    auto *filterLabel = new QLabel(context.Text(IDS_VELMORA_TRAFFIC_FILTER), body);
    auto *filter = new QLineEdit(body);
    filter->setObjectName(QStringLiteral("filter"));
    filter->setAccessibleName(filterLabel->text());
    filterLabel->setBuddy(filter);
    auto *clear = new QPushButton(context.Text(IDS_VELMORA_TRAFFIC_CLEAR), body);
    clear->setObjectName(QStringLiteral("clear"));
    auto *save = new QPushButton(context.Text(IDS_VELMORA_TRAFFIC_SAVE), body);
    save->setObjectName(QStringLiteral("save"));
    bar->addWidget(filterLabel);
    bar->addWidget(filter, 1);
    bar->addWidget(clear);
    bar->addWidget(save);
    layout->addLayout(bar);
    auto *table = new QTableView(body);
    table->setObjectName(QStringLiteral("traffic"));
    table->setAccessibleName(context.Text(IDS_VELMORA_TRAFFIC_LIST));
    table->setModel(&log);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);
    m_pCounters = new QLabel(body);
    m_pCounters->setObjectName(QStringLiteral("counters"));
    // The counters wrap, so they never set how narrow the dock may be.
    m_pCounters->setWordWrap(true);
    layout->addWidget(m_pCounters);
    setWidget(body);

    connect(filter, &QLineEdit::textChanged, &log, &CLinkTrafficLog::SetFilter);
    // The clear button shows only over text, so it comes with the first text:
    // loading its picture took about 2 ms of the program's start.
    connect(filter, &QLineEdit::textChanged, filter, [filter](const QString &text) {
        if (!text.isEmpty())
            filter->setClearButtonEnabled(true);
    });
    connect(clear, &QPushButton::clicked, &log, &CLinkTrafficLog::Clear);
    connect(save, &QPushButton::clicked, this, &CLinkTrafficPane::saveAsText);
    connect(&log, &CLinkTrafficLog::CountersChanged, this, [this] { m_pCounters->setText(m_log.CountersText()); });
    // A list scrolled to its end follows the new rows.
    connect(&log, &QAbstractItemModel::rowsAboutToBeInserted, table, [table] {
        QScrollBar *scroll = table->verticalScrollBar();
        if (scroll->value() == scroll->maximum())
            QMetaObject::invokeMethod(table, &QTableView::scrollToBottom, Qt::QueuedConnection);
    });
    m_pCounters->setText(log.CountersText());
}

// Written as the shell writes a dump: the file is replaced whole or not at all.
void CLinkTrafficPane::saveAsText()
{
    if (!m_context.pAppImpl)
        return;
    const QString path =
        m_context.pAppImpl->GetPromptService().saveFileName(m_context.Text(IDS_VELMORA_TRAFFIC_TITLE), {},
                                                            m_context.Text(IDS_VELMORA_TRAFFIC_FILE_FILTER),
                                                            QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    QString error;
    if (m_context.pAppImpl->WriteFile(path, m_log.TextForm().toUtf8(), error) == IAppImpl::FileWrite::failed)
        m_context.ShowMessage(m_context.Text(IDS_VELMORA_TRAFFIC_SAVE_FAILED).arg(path, error),
                              IPromptService::Warning);
}
