#pragma once

#include "cstring.h"

#include <QSqlDatabase>

#include <list>

// One event-log entry handed out by CBasicEvent::findByEventID.
struct _STRUCT_EVENT_MSG_ {
    int uid = 0;
    CString msg;
};

// The event log (tb_history) and the taxpayer table (tb_taxpayers). Stateless: every operation
// runs on the connection it is given, which must belong to the caller's thread.
class CBasicEvent {
public:
    // Events recorded around an EFILE filing: the return's status before sending, and the
    // result after the CRA accepted it.
    enum { EventFilingStatus = 1018, EventFilingResult = 1019 };

    virtual ~CBasicEvent();

    // Appends the event's rows, oldest first; their number.
    static int findByEventID(QSqlDatabase& db, int eventId, std::list<_STRUCT_EVENT_MSG_>& out);
    // 1 when the delete ran, 0 when it failed.
    static int removeByEventID(QSqlDatabase& db, int eventId);
    // Records an event (uid 0: no taxpayer). With deleteFirst the event's earlier rows of that
    // uid go first, and with uid 0 those of every uid. Timed rows get the local time. The new
    // row's id, 0 on failure.
    static int saveUniqueEvent(QSqlDatabase& db, int uid, int eventId, const CString& msg,
                               bool timed, bool deleteFirst);
    // The same with the message stored Base64-encoded when base64 is set.
    static int saveUniqueEvent(QSqlDatabase& db, int uid, int eventId, const CString& msg,
                               bool base64, bool timed, bool deleteFirst);
    // With an empty msg: copies the newest message of the event. With a msg: looks for a row of
    // the event with exactly that message. 1 found, 0 not.
    static int getUniqueEvent(QSqlDatabase& db, int eventId, CString& msg);
    // The id of the SIN's newest taxpayer row, whose name, phone and e-mail are overwritten;
    // a row is added when the SIN is new. 0 on failure.
    static int findUserIDAndUpdateUser(QSqlDatabase& db, const CString& sin, const CString& name,
                                       const CString& phone, const CString& email);
    // Sets the taxpayer's name and appends the texts of the filing events (1018, 1019), each
    // followed by a separator line. The taxpayer's id, 0 when the SIN is unknown.
    static int findFilingStatusFromUserID(QSqlDatabase& db, const CString& sin, CString& name,
                                          CString& status);
};
