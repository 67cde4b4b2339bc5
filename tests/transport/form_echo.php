<?php
// Echoes what PHP's own multipart parser made of a request, every value in hex.
header('Content-Type: text/plain');
foreach ($_POST as $name => $value) {
    echo 'field ', bin2hex($name), ' ', bin2hex($value), "\n";
}
foreach ($_FILES as $name => $file) {
    $contents = $file['error'] === UPLOAD_ERR_OK ? file_get_contents($file['tmp_name']) : '';
    echo 'file ', bin2hex($name), ' ', bin2hex($file['name']), ' ', $file['type'], ' ', $file['error'], ' ',
        bin2hex($contents), "\n";
}
