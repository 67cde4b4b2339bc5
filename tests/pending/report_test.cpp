/*
 * Checks the text form of a kept report and the verdict on a finished send, both in memory.
 * encodeReport writes records made of a name, a byte count, a newline, the value and a newline;
 * decodeReport reads them back and answers with Read, Damaged or OtherFormat. The tests take a
 * sample report through a round trip, cut it at each length, and add or change records. The last
 * test feeds verdictOf hand-made upload results.
 */
#include "pending/pendingreport.h"
#include "pending/sendverdict.h"
#include "pending_test_util.h"

#include <gtest/gtest.h>

using pending::DecodedReport;
using Outcome = pending::DecodedReport::Outcome;

TEST(PendingReport, ValuesOfAnyBytesComeBackAsWritten)
{
    pending::PendingReport report = pendingtest::sampleReport("/tmp/d\xff\xfe/with space\n.dmp");
    // The value imitates a record of its own, which the byte count keeps from being read as one.
    // The length 21 is given because of the zero byte: 5 for "line\n", 13 for "field:prod 3\n",
    // then x, the zero and y.
    report.fields.emplace_back("z-first-of-mine", std::string("line\nfield:prod 3\nx\0y", 21));
    report.fields.emplace_back("empty", "");
    report.attempts = 7;
    report.lastFailureTime = 1766400000;
    report.lastFailureCause = "status 503";

    const DecodedReport decoded = pending::decodeReport(pending::encodeReport(report));
    ASSERT_EQ(decoded.outcome, Outcome::Read);
    EXPECT_EQ(decoded.report.fields, report.fields) << "the values, in their order";
    EXPECT_EQ(decoded.report.filename, report.filename);
    EXPECT_EQ(decoded.report.attempts, 7);
    EXPECT_EQ(decoded.report.firstFailureTime, report.firstFailureTime);
    EXPECT_EQ(decoded.report.firstFailureCause, report.firstFailureCause);
    EXPECT_EQ(decoded.report.lastFailureTime, 1766400000);
    EXPECT_EQ(decoded.report.lastFailureCause, "status 503");
}

// A file cut anywhere, as a crash or a full disk would leave it, is never taken for a report.
TEST(PendingReport, EveryCutOfAReportIsDamaged)
{
    const std::string whole = pending::encodeReport(pendingtest::sampleReport());
    // Length 0 is the empty file; the full length is left out because that one decodes.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(pending::decodeReport(whole.substr(0, length)).outcome, Outcome::Damaged) << "cut at " << length;
}

TEST(PendingReport, ForeignOrBrokenRecords)
{
    const std::string whole = pending::encodeReport(pendingtest::sampleReport());
    // The format record takes two lines, "format 1" and its value, so the body starts after the
    // second newline: at offset 11 for "format 1\n1\n".
    const std::string body = whole.substr(whole.find('\n', whole.find('\n') + 1) + 1);  // without the format
    // A record's number is the length of its value, not the value: "format 1\n2\n" is format 2 in
    // one byte, and "filename 99" promises 99 bytes where just "/x" and a newline follow.
    const struct {
        const char* name;
        std::string bytes;
        Outcome expected;
    } rows[] = {
        {"another format version", "format 1\n2\n" + body, Outcome::OtherFormat},
        {"no format first", body, Outcome::Damaged},
        {"an unknown record", whole + "colour 3\nred\n", Outcome::Damaged},
        {"a field twice", whole + "field:prod 1\nx\n", Outcome::Damaged},
        {"a length past the end", "format 1\n1\nfilename 99\n/x\n", Outcome::Damaged},
        {"a negative count", whole + "attempts 2\n-1\n", Outcome::Damaged},
        {"a time that is no number", "format 1\n1\n" + body + "first-failure 3\n1e3\n", Outcome::Damaged},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pending::decodeReport(row.bytes).outcome, row.expected) << row.name;
}

TEST(SendVerdict, StatusAndCause)
{
    using Cause = transport::TransferFailure::Cause;
    using pending::SendVerdict;
    // The cause can outweigh the status: a 503 that was cancelled is NotSent, while a 200 whose
    // reply was cut or too long is still Received. Among the Rejected rows 408 and 429 are
    // MayPass, since a timeout or a rate limit can clear, and 400 and 413 are Refused.
    const struct {
        const char* name;
        transport::SendResult result;
        std::int32_t status;
        Cause cause;
        SendVerdict expected;
    } rows[] = {
        {"200", transport::SendResult::Succeeded, 200, Cause::None, SendVerdict::Received},
        {"201", transport::SendResult::Failed, 201, Cause::HttpStatus, SendVerdict::Received},
        {"200 cut", transport::SendResult::Failed, 200, Cause::ReplyIncomplete, SendVerdict::Received},
        {"200 too long", transport::SendResult::Failed, 200, Cause::ReplyTooLarge, SendVerdict::Received},
        {"302", transport::SendResult::Failed, 302, Cause::HttpStatus, SendVerdict::Refused},
        {"400", transport::SendResult::Rejected, 400, Cause::HttpStatus, SendVerdict::Refused},
        {"413", transport::SendResult::Rejected, 413, Cause::HttpStatus, SendVerdict::Refused},
        {"408", transport::SendResult::Rejected, 408, Cause::HttpStatus, SendVerdict::MayPass},
        {"429", transport::SendResult::Rejected, 429, Cause::HttpStatus, SendVerdict::MayPass},
        {"500", transport::SendResult::Failed, 500, Cause::HttpStatus, SendVerdict::MayPass},
        {"503", transport::SendResult::Failed, 503, Cause::HttpStatus, SendVerdict::MayPass},
        {"no connection", transport::SendResult::Failed, 0, Cause::CouldNotConnect, SendVerdict::MayPass},
        {"TLS refused", transport::SendResult::Failed, 0, Cause::TlsRefused, SendVerdict::MayPass},
        {"no answer", transport::SendResult::Failed, 0, Cause::NoAnswer, SendVerdict::MayPass},
        {"cut before a status", transport::SendResult::Failed, 0, Cause::SendFailed, SendVerdict::MayPass},
        {"cancelled on a 503", transport::SendResult::Failed, 503, Cause::Cancelled, SendVerdict::NotSent},
        {"throttled", transport::SendResult::Throttled, 0, Cause::None, SendVerdict::NotSent},
        {"bad address", transport::SendResult::Failed, 0, Cause::InvalidRequest, SendVerdict::NotSent},
        {"no bundle", transport::SendResult::Failed, 0, Cause::AuthoritiesUnavailable, SendVerdict::NotSent},
        {"file changed", transport::SendResult::Failed, 0, Cause::FileChanged, SendVerdict::NotSent},
    };
    for (const auto& row : rows) {
        transport::UploadResult result;
        result.result = row.result;
        result.status = row.status;
        result.failure.cause = row.cause;
        // The status stands in both places, the result and its failure, so the row holds whichever
        // of them verdictOf reads.
        result.failure.status = row.status;
        EXPECT_EQ(pending::verdictOf(result), row.expected) << row.name;
    }
}
