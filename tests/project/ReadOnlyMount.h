#pragma once

#include <QString>

// A folder that this process cannot write to; what it held stays readable.
// As root, permissions do not stop writes, so it is the folder bound onto
// itself read-only in a mount namespace of this process's own; otherwise a
// folder without write permission. path() is empty when neither can be made
// (the test then skips).
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &folder);
    ~ReadOnlyMount();

    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    const QString &path() const { return m_path; }
    // True when the folder is a read-only mount (not only a permission).
    bool isMount() const { return m_mounted; }

private:
    QString m_folder;
    QString m_path; // m_folder once it proved read-only
    bool m_mounted = false;
};
