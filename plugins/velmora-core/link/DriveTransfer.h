#pragma once

#include "link/DriveLink.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CDriveModel;
struct ParameterInfo;

// One value of a drive as the link carries it.
struct LinkValue
{
    QString group;
    const ParameterInfo *parameter; // not owned: the model's
    int value;
};

// What the drive says it is.
struct DriveIdentity
{
    QString model;
    QString version;
};

// A value the drive did not take, with the fault the link met.
struct LinkRefusal
{
    LinkValue value;
    CDriveLink::Fault fault;
    QString error;
};

// The outcome of writing values: how many the drive took and read back,
// and those it refused; a cancelled write stops at the refused value.
struct LinkWriteResult
{
    int written = 0;
    std::vector<LinkRefusal> refused;
};

// Reads and writes the values of a drive of one model over an open link,
// block by block through the model's register map. It shows nothing: the
// caller hears values, refusals and the link's fault, and the progress
// through the callback.
class CDriveTransfer
{
public:
    using Progress = std::function<void(int done)>;

    // Neither is owned; both outlive the transfer.
    CDriveTransfer(CDriveLink &link, const CDriveModel &model);

    // None when the drive did not answer; the link keeps the fault.
    static std::optional<DriveIdentity> ReadIdentity(CDriveLink &link);
    // The steps of a full read, for a progress bar.
    int ReadSteps() const;
    // Every value of the model, or none unless every block arrived.
    std::optional<std::vector<LinkValue>> ReadAll(const Progress &progress) const;
    // Writes each value and reads it back; a value that reads back
    // otherwise counts as refused.
    LinkWriteResult Write(const std::vector<LinkValue> &values, const Progress &progress) const;

private:
    bool write(const LinkValue &value) const;

    CDriveLink &m_link;
    const CDriveModel &m_model;
};
