// A collector as people write one with a node multipart parser: it parses the
// whole body, keeps nothing it does not need, and answers 200 "stored".
//
//   node server.js busboy|formidable PORT [CERT KEY]
//
// With CERT and KEY it speaks https. Prints "PORT <n>" once listening; stops
// by itself after an hour. Each request's parse time goes to standard error.
'use strict';

const fs = require('fs');
const http = require('http');
const https = require('https');
const os = require('os');
const path = require('path');

const [parserName, portText, cert, key] = process.argv.slice(2);

function answer(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain', Connection: 'close' });
  res.end(text);
}

// Busboy: the file's bytes flow past and are dropped, as a collector that
// streams them elsewhere does.
function withBusboy(req, res, done) {
  const busboy = require('busboy');
  let parser;
  try {
    parser = busboy({ headers: req.headers, limits: { fileSize: Infinity } });
  } catch (error) {
    return done(400, String(error));
  }
  let bytes = 0;
  parser.on('file', (name, stream) => {
    stream.on('data', (chunk) => { bytes += chunk.length; });
  });
  parser.on('error', (error) => done(400, String(error)));
  parser.on('close', () => done(200, 'stored ' + bytes));
  req.pipe(parser);
}

// Formidable as configured by default: the file is written to a temporary
// folder; it is removed again once answered.
const uploadDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-formidable-'));
function withFormidable(req, res, done) {
  const { formidable } = require('formidable');
  const form = formidable({ uploadDir, maxFileSize: 8 * 1024 ** 3, maxTotalFileSize: 8 * 1024 ** 3 });
  form.parse(req, (error, fields, files) => {
    if (error)
      return done(400, String(error));
    let bytes = 0;
    for (const list of Object.values(files)) {
      for (const file of list) {
        bytes += file.size;
        fs.rm(file.filepath, { force: true }, () => {});
      }
    }
    done(200, 'stored ' + bytes);
  });
}

const parse = { busboy: withBusboy, formidable: withFormidable }[parserName];
if (!parse) {
  console.error('usage: node server.js busboy|formidable PORT [CERT KEY]');
  process.exit(2);
}

function handle(req, res) {
  const start = process.hrtime.bigint();
  parse(req, res, (status, text) => {
    if (res.headersSent)
      return;
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    console.error(`${req.method} ${status} ${ms.toFixed(1)} ms`);
    answer(res, status, text);
  });
}

const server = cert ? https.createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, handle)
                    : http.createServer(handle);
server.requestTimeout = 0;
server.listen(Number(portText), '127.0.0.1', () => {
  console.log('PORT ' + server.address().port);
});
setTimeout(() => {
  fs.rmSync(uploadDir, { recursive: true, force: true });
  process.exit(0);
}, 3600 * 1000).unref();
process.on('SIGTERM', () => {
  fs.rmSync(uploadDir, { recursive: true, force: true });
  process.exit(0);
});
