#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;
class QLabel;
class QLineEdit;
struct DriveContext;

// The option page "Drive defaults": the name that a drive added without a
// name gets (option "Velmora.DrivePrefix"). The page keeps its edit until
// the dialog that shows it is accepted, so a cancelled options sheet
// changes nothing.
class CDriveDefaultsPage : public QWidget
{
    Q_OBJECT

public:
    CDriveDefaultsPage(const DriveContext &context, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void check();
    void apply();

    const DriveContext &m_context; // not owned: the factory's
    QLineEdit *m_pPrefix;
    QLabel *m_pMessage;
    QPointer<QDialog> m_pDialog; // the dialog whose acceptance applies the page
};
