// A collector as people write one with a node multipart parser: it parses the
// whole body, keeps nothing it does not need, and answers 200 "stored".
//
//   node server.js busboy|busboy-save|formidable PORT [CERT KEY]
//
// busboy drops the file's bytes as they pass; busboy-save writes them to a
// temporary file as busboy's own example does, formidable does so by default.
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

const uploadDir = fs.mkdtempSync(path.join(os.tmpdir(), 'bench-collector-'));

// Busboy: the file's bytes flow past and are dropped, as a collector that
// streams them elsewhere does.
function withBusboy(req, res, done, save) {
  const busboy = require('busboy');
  let parser;
  try {
    parser = busboy({ headers: req.headers, limits: { fileSize: Infinity } });
  } catch (error) {
    return done(400, String(error));
  }
  let bytes = 0;
  let saving = 0;
  let parsed = false;
  const finish = () => { if (parsed && saving === 0) done(200, 'stored ' + bytes); };
  parser.on('file', (name, stream) => {
    stream.on('data', (chunk) => { bytes += chunk.length; });
    if (save) {
      const target = path.join(uploadDir, 'upload-' + process.hrtime.bigint());
      saving += 1;
      stream.pipe(fs.createWriteStream(target)).on('close', () => {
        fs.rm(target, { force: true }, () => {});
        saving -= 1;
        finish();
      });
    }
  });
  parser.on('error', (error) => done(400, String(error)));
  parser.on('close', () => { parsed = true; finish(); });
  req.pipe(parser);
}

// Formidable as configured by default: the file is written to a temporary
// folder; it is removed again once answered.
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

const parse = {
  busboy: withBusboy,
  'busboy-save': (req, res, done) => withBusboy(req, res, done, true),
  formidable: withFormidable,
}[parserName];
if (!parse) {
  console.error('usage: node server.js busboy|busboy-save|formidable PORT [CERT KEY]');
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
