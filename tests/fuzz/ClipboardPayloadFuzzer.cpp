// Puts arbitrary bytes on the clipboard in the explorer's format and reads
// them back as the explorer does: the type key alone, then the object.
#include "FuzzEnvironment.h"

#include "explorer/ClipboardHelper.h"
#include "pellux/IItem.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEnvironment::startApplication();
    FuzzEnvironment::loadPlugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray payload(reinterpret_cast<const char *>(data), qsizetype(size));
    auto *mime = new QMimeData;
    mime->setData(CClipboardHelper::FormatName(), payload);
    QGuiApplication::clipboard()->setMimeData(mime);

    QString typeKey;
    qsizetype bodyOffset = 0;
    const bool hasHeader = CClipboardHelper::ParseHeader(payload, typeKey, bodyOffset);
    if (hasHeader && (bodyOffset < CClipboardHelper::kHeaderSize || bodyOffset > payload.size()))
        __builtin_trap();

    CClipboardHelper helper;
    helper.ReadTypeKey();
    if (helper.GetTypeKey() != (hasHeader ? typeKey : QString()))
        __builtin_trap();
    const std::unique_ptr<IItem> object(helper.ReadObject());
    if (object && !hasHeader)
        __builtin_trap();
    return 0;
}
