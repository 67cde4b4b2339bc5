#pragma once

#include "files/regularfile.h"
#include "transport/bodysource.h"
#include "transport/boundaryscan.h"
#include "transport/formfields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The multipart/form-data body of one upload: the fields in key order, then the
// file part, framed by one boundary.

namespace transport {

// Every key non-empty, of code units 0x20 to 0x7F other than '"'.
bool fieldNamesValid(const FormFields& fields);

// 27 hyphens and 16 upper-case hex digits from the system's random source.
std::u16string makeBoundary();
std::u16string makeContentTypeHeader(const std::u16string& boundary);

// True when the boundary's text occurs in a field, a name or the file name: a
// part could end where it stands.
bool boundaryInTexts(const std::string& boundary, const FormFields& fields, const std::string& fileName,
                     const std::u16string& filePartName);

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

    // Nothing when the boundary, the file name or the part name is empty.
    static std::optional<MultipartBody> frame(const FormFields& fields, const std::string& fileName,
                                              const std::u16string& filePartName, const std::u16string& boundary,
                                              UploadFile file, Clash clash);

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
