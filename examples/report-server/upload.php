<?php
// Example report server for the crash reporter: accepts one report per POST to
// /upload.php and keeps it in a folder of its own. PHP parses the multipart body.
declare(strict_types=1);

header('Content-Type: text/plain; charset=utf-8');

function answer(int $status, string $text): void
{
    http_response_code($status);
    echo $text;
    exit;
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

// Kept outside the served folder, so received reports are never handed out again.
$store = getenv('REPORT_STORE') ?: sys_get_temp_dir() . '/crashreporter-reports';
$id = gmdate('Ymd-His') . '-' . bin2hex(random_bytes(4));
$folder = $store . '/' . $id;
if (!is_dir($store) && !mkdir($store, 0700, true) && !is_dir($store)) {
    answer(500, 'The report could not be stored.');
}
if (!mkdir($folder, 0700) || !move_uploaded_file($dump['tmp_name'], $folder . '/upload_file_minidump.dmp')) {
    answer(500, 'The report could not be stored.');
}

// Each text field in a file of its own, byte for byte; field names are checked first
// because they become file names.
foreach ($_POST as $name => $value) {
    if (is_string($value) && preg_match('/^[A-Za-z0-9_]{1,64}$/', (string)$name)) {
        file_put_contents($folder . '/' . $name . '.txt', $value);
    }
}
file_put_contents($folder . '/filename.txt', $dump['name']);

answer(200, "Thank you. Your report was received as $id.");
