/*
 * Turns a kept report into bytes and back. Both directions share one record form, a line with a
 * tag and the value's length, then the value and a newline, so values may hold any bytes, newlines
 * included. encodeReport() puts the format version first, and decodeReport() checks it before it
 * interprets anything else. A report counts as read only when every record parses and the required
 * ones were present.
 */
#include "pending/pendingreport.h"

#include <charconv>

namespace pending {

namespace {

constexpr std::string_view fieldTag = "field:";

void addRecord(std::string& out, std::string_view tag, std::string_view value)
{
    // The tag "attempts" with the value "3" becomes "attempts 1\n3\n". The length counts the
    // value's bytes, without the closing newline.
    out.append(tag);
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out.append(value);
    out += '\n';
}

template <typename Number>
std::optional<Number> parseNumber(std::string_view text)
{
    Number value {};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x", an empty text and a value too large for the type
    // are all refused.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Takes one record off the front of `bytes`.
bool nextRecord(std::string_view& bytes, std::string_view& tag, std::string_view& value)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string_view::npos)
        return false;
    const std::string_view head = bytes.substr(0, lineEnd);
    // The last space is the separator, since a field's key may contain spaces itself.
    const std::size_t space = head.rfind(' ');
    if (space == std::string_view::npos || space == 0)
        return false;
    const std::optional<std::size_t> length = parseNumber<std::size_t>(head.substr(space + 1));
    const std::size_t start = lineEnd + 1;
    // The length is compared with what remains before it is added to anything, so a huge one
    // cannot overflow. For "attempts 1\n3\n", 13 bytes, start is 11, two bytes remain, and the
    // byte at 12 must be the newline.
    if (!length || *length > bytes.size() - start || bytes.size() - start - *length < 1
        || bytes[start + *length] != '\n')
        return false;
    // Both views point into the caller's buffer; nothing is copied here.
    tag = head.substr(0, space);
    value = bytes.substr(start, *length);
    bytes.remove_prefix(start + *length + 1);
    return true;
}

} // namespace

std::string encodeReport(const PendingReport& report)
{
    std::string out;
    addRecord(out, "format", std::to_string(reportFormatVersion));
    addRecord(out, "filename", report.filename);
    for (const auto& [key, value] : report.fields)
        addRecord(out, std::string(fieldTag) + key, value);
    addRecord(out, "first-failure", std::to_string(report.firstFailureTime));
    addRecord(out, "first-cause", report.firstFailureCause);
    addRecord(out, "last-failure", std::to_string(report.lastFailureTime));
    addRecord(out, "last-cause", report.lastFailureCause);
    addRecord(out, "attempts", std::to_string(report.attempts));
    return out;
}

DecodedReport decodeReport(std::string_view bytes)
{
    DecodedReport decoded;
    std::string_view tag, value;
    if (!nextRecord(bytes, tag, value) || tag != "format")
        return decoded;
    const std::optional<int> version = parseNumber<int>(value);
    if (!version)
        return decoded;
    // Another version stops here, as its records may follow other rules; this gets an outcome of
    // its own, apart from damaged bytes.
    if (*version != reportFormatVersion) {
        decoded.outcome = DecodedReport::Outcome::OtherFormat;
        return decoded;
    }
    PendingReport& report = decoded.report;
    bool haveFilename = false, haveFirst = false, haveLast = false, haveAttempts = false;
    while (!bytes.empty()) {
        if (!nextRecord(bytes, tag, value))
            return decoded;
        std::optional<std::int64_t> time;
        if (tag == "filename") {
            report.filename = value;
            // An empty filename counts as a missing one.
            haveFilename = !value.empty();
        } else if (tag.substr(0, fieldTag.size()) == fieldTag && tag.size() > fieldTag.size()) {
            const std::string_view key = tag.substr(fieldTag.size());
            // A key that appears twice makes the whole report unreadable.
            for (const auto& field : report.fields)
                if (field.first == key)
                    return decoded;
            report.fields.emplace_back(key, value);
        } else if (tag == "first-failure" && (time = parseNumber<std::int64_t>(value))) {
            report.firstFailureTime = *time;
            haveFirst = true;
        } else if (tag == "first-cause") {
            report.firstFailureCause = value;
        } else if (tag == "last-failure" && (time = parseNumber<std::int64_t>(value))) {
            report.lastFailureTime = *time;
            haveLast = true;
        } else if (tag == "last-cause") {
            report.lastFailureCause = value;
        } else if (tag == "attempts") {
            const std::optional<std::int32_t> attempts = parseNumber<std::int32_t>(value);
            if (!attempts || *attempts < 0)
                return decoded;
            report.attempts = *attempts;
            haveAttempts = true;
        } else {
            return decoded;
        }
    }
    // The causes and the fields may be missing; the filename, both times and the attempts may not.
    if (haveFilename && haveFirst && haveLast && haveAttempts)
        decoded.outcome = DecodedReport::Outcome::Read;
    return decoded;
}

} // namespace pending
