// Attendance marks of a child and of a class, leave requests, and the class contact directory.

#include "api/HttpConnctionManager.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// The rows in this group leave extend unset, so they take whatever default CommandRow gives it,
// where the app centre rows name ExtendFrom::Defaults explicitly. Copying a row between the two
// groups needs that difference in mind.
const CommandRow kGetStudentAttendanceByMonth{
    .command = "getStudentAttendanceByMonth",
    .url = Gateway,
    .fields = {argument("studentid", 0), argument("classid", 1), argument("month", 2)}};
// A leave request covers a span given by two dates, at positions 2 and 3, with the reason last.
// Both dates must be supplied even for a single day, since the reason is looked up at position 4.
const CommandRow kCreateAttendance =
    changing({.command = "createAttendance",
              .url = Gateway,
              .fields = {argument("studentid", 0), argument("classid", 1), argument("fromDate", 2),
                         argument("toDate", 3), argument("reason", 4)}});
// Cancelling names one date and not a span, so its arguments are not those of the request that
// created the leave.
const CommandRow kDelAttendance =
    changing({.command = "delAttendance",
              .url = Gateway,
              .fields = {argument("studentid", 0), argument("classid", 1), argument("date", 2)}});
// The class is position 0 here, while in the rows for a single child the student id takes that
// place and the class moves to position 1.
const CommandRow kGetClassAttendanceByDate{.command = "getClassAttendanceByDate",
                                           .url = Gateway,
                                           .fields = {argument("classid", 0), argument("date", 1)}};
const CommandRow kGetClassAttendanceByMonth{.command = "getClassAttendanceByMonth",
                                            .url = Gateway,
                                            .fields = {argument("classid", 0), argument("month", 1)}};
// Its fields are identical to those of the class lookup by date, so the command name alone
// separates the two requests. Passing the wrong row to runCommand would compile and fill the
// fields without complaint.
const CommandRow kGetAttendanceMembers{.command = "getAttendanceMembers",
                                       .url = Gateway,
                                       .fields = {argument("classid", 0), argument("date", 1)}};
// The command name is spelled this way in the request description, and correcting it would name a
// different command. The field filename holds plain text: the row sets no upload primitive, so no
// file content goes along with it.
const CommandRow kComfirmAttendance =
    changing({.command = "comfirmAttendance",
              .url = Gateway,
              .fields = {argument("classid", 0), argument("filename", 1), argument("displayKqCount", 2),
                         argument("displayKqQj", 3), argument("displayKqQq", 4), argument("date", 5),
                         argument("data", 6)}});
// With no fields of its own, the row is run with an empty argument list, and it stays outside
// changing because it only reads.
const CommandRow kGetClassroomContacts{.command = "getClassroomContacts", .url = Gateway};

}  // namespace

void HttpConnctionManager::getStudentKaoqinByMonth_classId_month_successBlock_failedBolck(
    const std::string& studentId, const std::string& classId, const std::string& month, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kGetStudentAttendanceByMonth, {studentId, classId, month}, std::move(success),
               std::move(failure));
}

// The two dates are forwarded without comparing them, so a caller that needs them in order has to
// ensure it beforehand. Swapping them would still compile, as they are both strings.
void HttpConnctionManager::createQingjia_classId_fromDate_toDate_reason_successBlock_failedBolck(
    const std::string& studentId, const std::string& classId, const std::string& fromDate,
    const std::string& toDate, const std::string& reason, SuccessBlock success, FailedBlock failure) {
    runCommand(kCreateAttendance, {studentId, classId, fromDate, toDate, reason}, std::move(success),
               std::move(failure));
}

// The date lands at position 2, where the creating method has the start of its span. There is no
// end date or reason to pass.
void HttpConnctionManager::cancelQingjia_classId_date_successBlock_failedBolck(const std::string& studentId,
                                                                               const std::string& classId,
                                                                               const std::string& date,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kDelAttendance, {studentId, classId, date}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getKaoqinByDate_date_successBlock_failedBolck(const std::string& classId,
                                                                         const std::string& date,
                                                                         SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kGetClassAttendanceByDate, {classId, date}, std::move(success), std::move(failure));
}

// Position 1 holds a month here and a date in the neighbouring lookups. The value is not parsed,
// so nothing in this method notices a full date passed by mistake.
void HttpConnctionManager::getKaoqinByMonth_month_successBlock_failedBolck(const std::string& classId,
                                                                           const std::string& month,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kGetClassAttendanceByMonth, {classId, month}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getKaoqinMembers_date_successBlock_failedBolck(const std::string& classId,
                                                                          const std::string& date,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    runCommand(kGetAttendanceMembers, {classId, date}, std::move(success), std::move(failure));
}

// Seven strings have to keep the order of the row, from the class at position 0 to data at
// position 6. The three display values sit at 2, 3 and 4, and the date follows them at 5, not next
// to the class as in the lookups. They are passed as text exactly as given, so any counting or
// formatting must be finished before the call.
void HttpConnctionManager::
    createKaoqin_fileupload_displayKqCount_displayKqQj_displayKqQq_date_data_successBlock_failedBolck(
        const std::string& classId, const std::string& fileupload, const std::string& displayKqCount,
        const std::string& displayKqQj, const std::string& displayKqQq, const std::string& date,
        const std::string& data, SuccessBlock success, FailedBlock failure) {
    runCommand(kComfirmAttendance,
               {classId, fileupload, displayKqCount, displayKqQj, displayKqQq, date, data},
               std::move(success), std::move(failure));
}

// The caller gives no class id, so this method cannot narrow the directory to one class; it only
// supplies the blocks that receive the outcome.
void HttpConnctionManager::classroomAddressList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kGetClassroomContacts, {}, std::move(success), std::move(failure));
}

}  // namespace lumesca
