#pragma once

#include "pellux/DialogBase.h"

class QButtonGroup;
class QLineEdit;
class SpinButton;

// Lets the user type or pick the zoom of the views, 10 to 200 percent.
// The opener sets m_nZoom, runs the dialog and reads m_nZoom after OK.
class CZoomDialog : public CDialogBase
{
    Q_OBJECT

public:
    static constexpr int kLowestZoom = 10;
    static constexpr int kHighestZoom = 200;

    explicit CZoomDialog(QWidget *parent = nullptr);

    // The first preset index whose zoom equals the value, or -1.
    static int PresetIndexOf(int value);
    static int PresetZoom(int index);
    static int PresetCount();

    int m_nZoom = 100;
    int m_nPreset = 1; // -1 when no preset is selected

protected:
    void OnInitDialog() override;
    void OnOK() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makePresets();
    QWidget *makeValueRow();
    QWidget *makeButtons();

    QString ReadZoomText() const;
    void ShowZoom();
    void OnPresetClicked(int index);
    void OnValueKillFocus();
    void OnSpinStep(int step);
    // Stays open with the text selected in the value field.
    void refuse(const QString &message);

    QButtonGroup *m_pPresets;
    QLineEdit *m_pValue;
    SpinButton *m_pSpin;
};
