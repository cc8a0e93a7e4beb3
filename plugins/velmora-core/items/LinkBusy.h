#pragma once

#include <QObject>

class CDriveLink;
struct DriveContext;

// While a long exchange with a drive runs: the status bar's progress bar
// shows it, the user's clicks and keys are held back so that nothing changes
// the project under it, and Escape cancels it. The window keeps painting.
class CLinkBusy : public QObject
{
public:
    // Without steps the progress bar is left alone.
    CLinkBusy(const DriveContext &context, CDriveLink &link, int steps);
    ~CLinkBusy() override;

    CLinkBusy(const CLinkBusy &) = delete;
    CLinkBusy &operator=(const CLinkBusy &) = delete;

    void SetPosition(int done);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void progress(int type, int value);

    const DriveContext &m_context; // not owned: the factory's
    CDriveLink &m_link;            // not owned: the caller's
    bool m_bProgress;
};
