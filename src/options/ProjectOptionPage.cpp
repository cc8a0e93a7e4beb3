/*
 * Edits the project options through member copies: the constructor loads them from the options,
 * UpdateData() moves them between members and controls, and OnApply() writes them back. Both
 * checks, the count's in UpdateData() and the folder's in OnApply(), come before the first write,
 * so a refusal leaves the stored options as they were. The history bound is kept in bytes but
 * edited in whole MiB, which is why it is compared in its shown form before it is replaced.
 */
#include "options/ProjectOptionPage.h"

#include "framework/AppOptionKeys.h"
#include "framework/FieldLabel.h"
#include "framework/PromptService.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_ProjectUtil.h"
#include "project/ProjectFolder.h"
#include "resource.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <algorithm>

namespace {
// Room for the largest count, 10. Values from 11 to 99 can still be typed; UpdateData() refuses
// them.
constexpr int kRecentCountDigits = 2;
constexpr qint64 kMiB = 1024 * 1024;

// A bound between whole MiB shows as the next one up.
int shownMiB(qint64 bytes)
{
    // 1,572,864 bytes (1.5 MiB) show as 2. A bound of 0 shows as 1 and one above 1024 MiB as 1024,
    // the limits of the spin box.
    return int(std::clamp<qint64>((bytes + kMiB - 1) / kMiB, 1, CProjectOptionPage::kMaxHistoryMiB));
}

QLineEdit *makeEdit(int id, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

// Every trailing separator goes; one is put back.
QString withOneSeparator(const QString &folder)
{
    // With Windows separators, "C:\Work\\" turns into "C:/Work" and comes back as "C:\Work\". A
    // bare root loses its separator in the loop and gets it back at the end.
    QString path = QDir::fromNativeSeparators(folder);
    while (path.endsWith(u'/'))
        path.chop(1);
    return QDir::toNativeSeparators(path + u'/');
}
} // namespace

CProjectOptionPage::CProjectOptionPage(QWidget *parent)
    : QWidget(parent),
      m_nRecentCount(int(Opt::kMru.defaultValue)),
      m_bOpenRecent(0),
      m_editDirectory(makeEdit(IDC_OPTIONS_DIRECTORY, this)),
      m_editRecentCount(makeEdit(IDC_OPTIONS_RECENT_COUNT, this)),
      m_checkOpenRecent(new QCheckBox(Utils::LoadStringW(IDS_OPTIONS_OPEN_RECENT), this)),
      m_spinHistoryLimit(new QSpinBox(this)),
      m_nHistoryLimit(Opt::kHistoryLimit.defaultValue)
{
    setObjectName(QString::number(IDD_OPTIONS_PROJECT));
    setWindowTitle(Utils::LoadStringW(IDS_OPTIONS_PROJECT_TITLE));
    m_checkOpenRecent->setObjectName(QString::number(IDC_OPTIONS_OPEN_RECENT));
    m_editRecentCount->setMaxLength(kRecentCountDigits);
    m_editRecentCount->setMaximumWidth(m_editRecentCount->fontMetrics().averageCharWidth() * 8);
    // The pattern lets the field be empty while the user types, so an empty count is caught only
    // in UpdateData().
    m_editRecentCount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    auto *form = new QFormLayout(this);
    form->addRow(Utils::LoadStringW(IDS_OPTIONS_DIRECTORY), makeFolderRow());
    form->addRow(Utils::LoadStringW(IDS_OPTIONS_RECENT_COUNT), m_editRecentCount);
    form->addRow(m_checkOpenRecent);
    m_spinHistoryLimit->setObjectName(QStringLiteral("historyLimit"));
    // The range must be set before UpdateData(false) fills the field: a spin box starts with 0 to
    // 99 and would cut a larger bound.
    m_spinHistoryLimit->setRange(1, kMaxHistoryMiB);
    m_spinHistoryLimit->setSuffix(Utils::LoadStringW(IDS_HISTORY_LIMIT_UNIT));
    form->addRow(Utils::LoadStringW(IDS_HISTORY_LIMIT_LABEL), m_spinHistoryLimit);
    // The form knows the row widget as its field, not the edit inside it. The label is therefore
    // looked up through the edit's parent, which makeFolderRow() has set to that row.
    FieldLabel::Attach(qobject_cast<QLabel *>(form->labelForField(m_editDirectory->parentWidget())), m_editDirectory);

    const CAppOptions &options = CAppOptions::GetInstance();
    // The folder that new projects really go to, also when none is stored.
    m_strDirectory = ProjectFolder::resolve(options.Get(Opt::kDirectory));
    m_nRecentCount = qint32(options.Get(Opt::kMru));
    // A stored value other than 1 counts as off.
    m_bOpenRecent = options.Get(Opt::kOpenRecent) == 1 ? 1 : 0;
    m_nHistoryLimit = qint64(options.Get(Opt::kHistoryLimit));
    UpdateData(false);
}

QWidget *CProjectOptionPage::makeFolderRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *browse = new QPushButton(Utils::LoadStringW(IDS_OPTIONS_BROWSE), row);
    browse->setObjectName(QString::number(ID_OPTIONS_BROWSE));
    // Push buttons in a dialog are auto-default in Qt; without this, Enter could open the folder
    // picker instead of going to OK.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CProjectOptionPage::OnBrowse);
    m_editDirectory->setParent(row);
    m_editDirectory->setMinimumWidth(m_editDirectory->fontMetrics().averageCharWidth() * 36);
    layout->addWidget(m_editDirectory, 1);
    layout->addWidget(browse);
    return row;
}

bool CProjectOptionPage::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_editDirectory->setText(m_strDirectory);
        m_editRecentCount->setText(QString::number(m_nRecentCount));
        m_checkOpenRecent->setChecked(m_bOpenRecent != 0);
        m_spinHistoryLimit->setValue(shownMiB(m_nHistoryLimit));
        return true;
    }
    // A bound of 1,572,864 bytes shows as 2: left at 2 it keeps its exact bytes, changed to 3 it
    // becomes 3,145,728. Converting it without the comparison would round the stored bound up at
    // each OK.
    if (m_spinHistoryLimit->value() != shownMiB(m_nHistoryLimit))
        m_nHistoryLimit = m_spinHistoryLimit->value() * kMiB;
    m_strDirectory = m_editDirectory->text();
    m_bOpenRecent = m_checkOpenRecent->isChecked() ? 1 : 0;
    bool isNumber = false;
    const int count = m_editRecentCount->text().toInt(&isNumber);
    // An empty field fails toInt() and is refused too. By now the other members hold the new
    // input, but the count keeps its old value.
    if (!isNumber || count < 0 || count > kMaxRecentCount)
        return refuse(Utils::LoadStringW(IDS_OPTIONS_RECENT_RANGE), m_editRecentCount, IPromptService::Warning);
    m_nRecentCount = count;
    return true;
}

void CProjectOptionPage::OnBrowse()
{
    // Typed text is taken over first, so the picker gets it as its folder and it stays in the
    // field when no folder is chosen.
    m_strDirectory = m_editDirectory->text();
    const QString chosen = Prompt::service().folderName(Utils::LoadStringW(IDS_OPTIONS_PICK_FOLDER), m_strDirectory);
    if (!chosen.isEmpty())
        m_strDirectory = withOneSeparator(chosen);
    m_editDirectory->setText(m_strDirectory);
}

bool CProjectOptionPage::OnApply()
{
    if (!UpdateData(true))
        return false;
    CINV_ProjectUtil check;
    if (!check.CheckDrive(m_strDirectory))
        return refuse(check.GetMessage(), m_editDirectory, IPromptService::Critical);
    CAppOptions &options = CAppOptions::GetInstance();
    options.Set(Opt::kDirectory, m_strDirectory);
    options.Set(Opt::kMru, quint32(m_nRecentCount));
    options.Set(Opt::kOpenRecent, quint32(m_bOpenRecent));
    // The largest bound the spin box can give, 1024 MiB, is 1,073,741,824 bytes and fits in 32
    // bits.
    options.Set(Opt::kHistoryLimit, quint32(m_nHistoryLimit));
    return true;
}

// Returns false in every case, so that a caller can report and refuse in one return statement. The
// field gets the focus after the message, ready for the text to be typed over.
bool CProjectOptionPage::refuse(const QString &message, QLineEdit *field, IPromptService::Icon icon)
{
    Prompt::messageBox(message, IPromptService::Ok, icon);
    field->selectAll();
    field->setFocus();
    return false;
}
