#include "frame/ZoomDialog.h"

#include "framework/PromptService.h"
#include "pack/SpinButton.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>

namespace {
struct Preset
{
    int zoom;
    int controlId;
};

// The index in this table is also the radio button's group ID and the value of m_nPreset. The
// header's defaults, zoom 100 and preset 1, depend on this order.
constexpr std::array<Preset, 4> kPresets{{
    {200, IDC_ZOOM_PRESET_200},
    {100, IDC_ZOOM_PRESET_100},
    {75, IDC_ZOOM_PRESET_75},
    {50, IDC_ZOOM_PRESET_50},
}};

QString controlName(int id)
{
    return QString::number(id);
}

QString percentText(int value)
{
    return QString::number(value) + u'%';
}

// The C library's reading of a number: leading blanks and a sign allowed,
// digits up to the first other character, 0 without digits; saturates.
int leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // One more than INT_MAX, so that the lowest int can be reached: "-9999999999" stops at
    // 2147483648 and returns -2147483648, while the positive text is cut to 2147483647. Capping at
    // every digit keeps the product far inside 64 bits.
    constexpr qint64 kLimit = qint64(INT_MAX) + 1;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        return int(-value);
    return int(std::min<qint64>(value, INT_MAX));
}
} // namespace

// The field, spin button and group exist before the body runs because the make functions fill and
// place them. The tab order needs the last preset button, which makePresets adds to the group, so
// it has to come after that call.
CZoomDialog::CZoomDialog(QWidget *parent)
    : CDialogBase(IDD_ZOOM, parent),
      m_pPresets(new QButtonGroup(this)),
      m_pValue(new QLineEdit(this)),
      m_pSpin(new SpinButton(this))
{
    setWindowTitle(Utils::LoadStringW(IDS_ZOOM_CAPTION));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makePresets());
    layout->addWidget(makeValueRow());
    layout->addWidget(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The presets come first, then the field, then the buttons.
    setTabOrder(m_pPresets->button(PresetCount() - 1), m_pValue);

    // Digits, and the percent sign that the field shows after them.
    m_pValue->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}%?")), m_pValue));
    m_pValue->installEventFilter(this);
    m_pSpin->setBuddy(m_pValue);
    // idClicked reports clicks, not setChecked, so ShowZoom can check a button without coming back
    // through OnPresetClicked.
    connect(m_pPresets, &QButtonGroup::idClicked, this, &CZoomDialog::OnPresetClicked);
    connect(m_pSpin, &SpinButton::stepped, this, &CZoomDialog::OnSpinStep);
}

int CZoomDialog::PresetIndexOf(int value)
{
    // 75 gives 2; 80 matches no preset and gives -1.
    for (int i = 0; i < PresetCount(); ++i) {
        if (kPresets[i].zoom == value)
            return i;
    }
    return -1;
}

int CZoomDialog::PresetZoom(int index)
{
    // An index outside the table, such as the -1 for no preset, gives 0.
    return index >= 0 && index < PresetCount() ? kPresets[index].zoom : 0;
}

int CZoomDialog::PresetCount()
{
    return int(kPresets.size());
}

QWidget *CZoomDialog::makePresets()
{
    auto *box = new QGroupBox(Utils::LoadStringW(IDS_ZOOM_PRESETS), this);
    auto *column = new QVBoxLayout(box);
    for (int i = 0; i < PresetCount(); ++i) {
        auto *radio = new QRadioButton(percentText(kPresets[i].zoom), box);
        radio->setObjectName(controlName(kPresets[i].controlId));
        m_pPresets->addButton(radio, i);
        column->addWidget(radio);
    }
    return box;
}

QWidget *CZoomDialog::makeValueRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(Utils::LoadStringW(IDS_ZOOM_PERCENT), row);
    label->setBuddy(m_pValue);
    m_pValue->setObjectName(controlName(IDC_ZOOM_VALUE));
    m_pSpin->setObjectName(controlName(IDC_ZOOM_SPIN));
    m_pSpin->setToolTips(Utils::LoadStringW(IDS_ZOOM_STEP_UP), Utils::LoadStringW(IDS_ZOOM_STEP_DOWN));
    // The range is in sight before anything is typed.
    auto *range = new QLabel(Utils::LoadStringW(IDS_ZOOM_RANGE_HINT).arg(kLowestZoom).arg(kHighestZoom), row);
    range->setObjectName(QStringLiteral("zoomRange"));
    layout->addWidget(label);
    layout->addWidget(m_pValue, 1);
    layout->addWidget(m_pSpin);
    layout->addSpacing(8);
    layout->addWidget(range);
    layout->setSpacing(4);
    return row;
}

QWidget *CZoomDialog::makeButtons()
{
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Utils::LoadStringW(IDS_ZOOM_OK), QDialogButtonBox::AcceptRole);
    buttons->addButton(Utils::LoadStringW(IDS_ZOOM_CANCEL), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZoomDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZoomDialog::reject);
    return buttons;
}

void CZoomDialog::OnInitDialog()
{
    m_pSpin->setRange(kLowestZoom, kHighestZoom);
    // Derived here and not in the constructor, because the opener sets m_nZoom in between; a
    // preset index set by the opener is overwritten.
    m_nPreset = PresetIndexOf(m_nZoom);
    ShowZoom();
    m_pValue->setFocus(Qt::OtherFocusReason);
    m_pValue->selectAll();
}

QString CZoomDialog::ReadZoomText() const
{
    QString text = m_pValue->text().trimmed();
    while (text.endsWith(u'%'))
        text.chop(1);
    return text;
}

void CZoomDialog::ShowZoom()
{
    m_pValue->setText(percentText(m_nZoom));
    // The group has no button for -1, so a zoom without a preset falls through to the unchecking
    // below.
    if (QAbstractButton *preset = m_pPresets->button(m_nPreset)) {
        preset->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied by unchecking its checked button.
    m_pPresets->setExclusive(false);
    if (QAbstractButton *checked = m_pPresets->checkedButton())
        checked->setChecked(false);
    // Turned on again so that the next click once more leaves a single button checked.
    m_pPresets->setExclusive(true);
}

void CZoomDialog::OnPresetClicked(int index)
{
    // If the click took the focus from the field, OnValueKillFocus has already parsed the old
    // text; the preset's zoom replaces that result.
    m_nZoom = PresetZoom(index);
    m_pValue->setText(percentText(m_nZoom));
}

void CZoomDialog::OnValueKillFocus()
{
    // No range check here: "999" stays as "999%" and an empty field becomes "0%", both without a
    // preset, until OnOK refuses them.
    m_nZoom = leadingInt(ReadZoomText());
    m_nPreset = PresetIndexOf(m_nZoom);
    ShowZoom();
}

void CZoomDialog::OnSpinStep(int step)
{
    // Widened, so that a step from the largest number cannot overflow.
    const qint64 stepped = qint64(leadingInt(ReadZoomText())) + step;
    // The clamp pulls odd starting values into range: with a step of 5, 198 becomes 200 and
    // selects the first preset, and an empty field, read as 0, becomes 10.
    m_nZoom = int(std::clamp<qint64>(stepped, kLowestZoom, kHighestZoom));
    m_nPreset = PresetIndexOf(m_nZoom);
    ShowZoom();
}

void CZoomDialog::OnOK()
{
    // Read from the field again, since pressing Enter can accept the dialog without the field
    // losing focus.
    const QString text = ReadZoomText();
    const int value = leadingInt(text);
    // Writing the number back must give the same text. This rejects an empty field, which reads as
    // 0, and leading zeros, as "075" comes back as "75".
    if (QString::number(value) != text) {
        refuse(Utils::LoadStringW(IDS_ZOOM_INVALID_VALUE));
        return;
    }
    if (value < kLowestZoom || value > kHighestZoom) {
        refuse(Utils::LoadStringW(IDS_ZOOM_RANGE).arg(kLowestZoom).arg(kHighestZoom));
        return;
    }
    m_nZoom = value;
    m_nPreset = m_pPresets->checkedId();
    CDialogBase::OnOK();
}

void CZoomDialog::refuse(const QString &message)
{
    Prompt::messageBox(message, IPromptService::Ok, IPromptService::Warning);
    // Done after the message box has closed, so the user can type a replacement at once.
    m_pValue->setFocus(Qt::OtherFocusReason);
    m_pValue->selectAll();
}

bool CZoomDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Losing the focus to another window (a message box, another program) is
    // not the user leaving the field.
    if (watched == m_pValue && event->type() == QEvent::FocusOut) {
        // The cast relies on the type check above. Popup covers the field's own context menu,
        // which would otherwise reformat the text while the user is still editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnValueKillFocus();
    }
    // The event is passed on, not consumed, because the field needs its own focus handling.
    return CDialogBase::eventFilter(watched, event);
}
