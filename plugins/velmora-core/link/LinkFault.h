#pragma once

// Why a request over the drive link came to nothing, one cause each.
enum class LinkFault {
    None,
    Refused,   // the connection could not be made
    Lost,      // the connection ended under the request
    TimeOut,   // no answer in time
    Exception, // the drive answered with an exception code
    Cancelled, // the user ended the wait
    Garbled,   // an answer came, but broken or not matching the request
    Settings,  // settings that cannot work; nothing was sent
};
