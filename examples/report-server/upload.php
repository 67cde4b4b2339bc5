<?php
// Example report server for the crash reporter: accepts one report per POST to
// /upload.php and keeps it in a folder of its own. PHP parses the multipart body.
declare(strict_types=1);

// A warning printed into the reply would send the headers, and with them status
// 200, before a failure could be answered.
ini_set('display_errors', '0');

header('Content-Type: text/plain; charset=utf-8');

function answer(int $status, string $text): void
{
    http_response_code($status);
    echo $text;
    exit;
}

// The client deletes its dump once it sees 200, so 200 is only sent for a report
// that was stored whole; a half-written one is removed again.
function failStoring(?string $folder): void
{
    if ($folder !== null && is_dir($folder) && !is_link($folder)) {
        foreach (scandir($folder) ?: [] as $entry) {
            if ($entry !== '.' && $entry !== '..') {
                @unlink($folder . '/' . $entry);
            }
        }
        @rmdir($folder);
    }
    answer(500, 'The report could not be stored.');
}

function writeWhole(string $path, string $bytes): bool
{
    return @file_put_contents($path, $bytes) === strlen($bytes);
}

function effectiveUserId(): int
{
    if (function_exists('posix_geteuid')) {
        return posix_geteuid();
    }
    // Without the posix extension: the owner of a file this process creates.
    $probe = tempnam(sys_get_temp_dir(), 'uid');
    if ($probe === false) {
        return -1;
    }
    $owner = fileowner($probe);
    unlink($probe);
    return $owner === false ? -1 : $owner;
}

// The default store lies in the shared temporary folder, where another local user
// could have made it first: it is used only when it is a real folder of ours that
// nobody else can enter.
function privateDefaultStore(): ?string
{
    $uid = effectiveUserId();
    $store = sys_get_temp_dir() . '/crashreporter-reports-' . $uid;
    if (!file_exists($store) && !is_link($store) && !@mkdir($store, 0700) && !is_dir($store)) {
        return null;
    }
    clearstatcache();
    $info = @lstat($store);
    if ($info === false || is_link($store) || !is_dir($store)) {
        return null;
    }
    if ($info['uid'] !== $uid || ($info['mode'] & 0077) !== 0) {
        return null;
    }
    return $store;
}

// True when the file is one gzip stream that decompresses to its end: read and
// inflated in small pieces, so that memory stays flat whatever it decompresses to.
function isWholeGzipStream(string $path): bool
{
    $file = @fopen($path, 'rb');
    $inflater = inflate_init(ZLIB_ENCODING_GZIP);
    if ($file === false || $inflater === false) {
        return false;
    }
    $ended = false;
    while (!$ended && ($piece = fread($file, 8192)) !== false && $piece !== '') {
        if (@inflate_add($inflater, $piece, ZLIB_SYNC_FLUSH) === false) {
            fclose($file);
            return false;
        }
        $ended = inflate_get_status($inflater) === ZLIB_STREAM_END;
    }
    // Nothing may follow the stream's end.
    $trailing = $ended ? fread($file, 1) : '';
    fclose($file);
    return $ended && ($trailing === '' || $trailing === false);
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    answer(405, 'Reports are sent with POST.');
}

$dump = $_FILES['upload_file_minidump'] ?? null;
if (!is_array($dump) || is_array($dump['error'])) {
    answer(400, 'The report has no dump file (form part upload_file_minidump).');
}
if ($dump['error'] !== UPLOAD_ERR_OK) {
    answer(400, 'The dump file did not arrive whole (upload error ' . $dump['error'] . ').');
}

// A client built to compress sends the gzip stream of the dump (type application/gzip,
// its filename ending in .gz); it is stored as it came, once it has been read to its
// end. Every other dump is stored as it is.
$compressed = strtolower(trim((string)$dump['type'])) === 'application/gzip';
if ($compressed && !isWholeGzipStream($dump['tmp_name'])) {
    answer(400, 'The dump file is not a whole gzip stream.');
}

// Kept outside the served folder, so received reports are never handed out again.
$configured = getenv('REPORT_STORE');
if ($configured !== false && $configured !== '') {
    $store = $configured;
    if (!is_dir($store) && !@mkdir($store, 0700, true) && !is_dir($store)) {
        failStoring(null);
    }
} else {
    $store = privateDefaultStore();
    if ($store === null) {
        failStoring(null);
    }
}

$id = gmdate('Ymd-His') . '-' . bin2hex(random_bytes(4));
$folder = $store . '/' . $id;
if (!@mkdir($folder, 0700)) {
    failStoring(null);
}
$stored = $folder . ($compressed ? '/upload_file_minidump.dmp.gz' : '/upload_file_minidump.dmp');
if (!@move_uploaded_file($dump['tmp_name'], $stored) || filesize($stored) !== $dump['size']) {
    failStoring($folder);
}

// Each text field in a file of its own, byte for byte; field names are checked first
// because they become file names.
foreach ($_POST as $name => $value) {
    if (is_string($value) && preg_match('/^[A-Za-z0-9_]{1,64}$/', (string)$name)) {
        if (!writeWhole($folder . '/' . $name . '.txt', $value)) {
            failStoring($folder);
        }
    }
}
if (!writeWhole($folder . '/filename.txt', $dump['name'])) {
    failStoring($folder);
}

answer(200, "Thank you. Your report was received as $id.");
