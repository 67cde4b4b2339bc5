#pragma once

#include "files/regularfile.h"
#include "transport/bodysource.h"
#include "transport/boundaryscan.h"
#include "transport/formfields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The multipart/form-data body of one upload: the fields in the order given, then the
// file part, framed by one boundary. Every text is UTF-8.

namespace transport {

// The names a crash report goes out under, the only place that spells them: the
// collectors know a report by them.
inline constexpr char productFieldName[] = "prod";
inline constexpr char versionFieldName[] = "ver";
inline constexpr char osFieldName[] = "os";
inline constexpr char commentsFieldName[] = "comments_";
inline constexpr char reportFilePartName[] = "upload_file_minidump";
inline constexpr char reportContentType[] = "application/octet-stream";
// A report sent as the gzip stream of its dump: its filename ends thus, and its type.
inline constexpr char compressedReportSuffix[] = ".gz";
inline constexpr char compressedReportContentType[] = "application/gzip";

// What the user's report says, in UTF-8.
struct ReportValues {
    std::string product;
    std::string version;
    std::string os;
    std::string comments;  // the e-mail address, a line feed, the description
};

// The form fields that carry them, in the order of their names.
Utf8FormFields reportFields(const ReportValues& values);

// The file part: where its bytes are read from, and what its header says. A report
// read from another place, or sent in another form, sets these and nothing else.
struct FilePart {
    std::string path;      // the file read, by the file system's own bytes
    std::string fileName;  // the filename sent, escaped; the dump's own path for a dump
    std::string name = reportFilePartName;
    std::string contentType = reportContentType;
};

// Every name non-empty, of code units 0x20 to 0x7F other than '"'.
bool fieldNamesValid(const Utf8FormFields& fields);
bool fieldNamesValid(const FormFields& fields);

// 27 hyphens and 16 upper-case hex digits from the system's random source.
std::string makeBoundary();
std::string makeContentTypeHeader(const std::string& boundary);

// True when the boundary occurs in a field, or in the file part's name, filename or
// content type: a part could end where it stands.
bool boundaryInTexts(const std::string& boundary, const Utf8FormFields& fields, const FilePart& file);

// The file to upload, opened once by the file system's own bytes; its length is
// measured then and is all that is ever read of it.
class UploadFile {
public:
    // Only a regular file has a length to send; a directory or a pipe has none.
    static std::optional<UploadFile> open(const std::string& path);

    std::uint64_t length() const { return file.size(); }
    bool finished() const { return consumed == file.size(); }

    // Reads the next bytes, at most up to the measured length. False when the
    // file ends early (it shrank) or a read fails.
    bool read(char* buffer, std::size_t capacity, std::size_t& delivered);

    // Appends the rest of the file to `buffer`; `buffer` is as it was when false.
    bool appendTo(std::string& buffer);

private:
    explicit UploadFile(files::RegularFile file) : file(std::move(file)) {}

    files::RegularFile file;
    std::uint64_t consumed = 0;
};

// The body as the network takes it: the fields and the file part's header
// lines, the file in the pieces asked for, then the closing boundary. This is
// the one writer of the body; a whole body in memory is read from it too.
class MultipartBody : public BodySource {
public:
    enum class Clash {
        Ignore,       // the file's bytes go out whatever they hold
        StopTheBody,  // a piece of the file that holds the boundary ends the body before it goes out
    };

    // The file's bytes come from `file`; the part's header from `part`. Nothing when
    // the boundary, the filename or the part's name is empty, or the content type is
    // empty or holds a line end.
    static std::optional<MultipartBody> frame(const Utf8FormFields& fields, const FilePart& part,
                                              const std::string& boundary, UploadFile file, Clash clash);

    // The file holds the boundary: the body was stopped before that piece went out.
    bool boundaryInFile() const { return clash; }

    std::uint64_t size() const override;
    bool read(char* buffer, std::size_t capacity, std::size_t& delivered) override;

    // The rest of the body appended to `body`; `body` is as it was when false.
    bool appendTo(std::string& body);

private:
    MultipartBody(std::string head, std::string tail, UploadFile file, const std::string& boundary, Clash policy);

    std::string head;
    std::string tail;
    UploadFile file;
    BoundaryScan scan;
    Clash policy;
    bool clash = false;
    std::size_t headSent = 0;
    std::size_t tailSent = 0;
};

} // namespace transport
