// Serves the web build's folder on 127.0.0.1: node serve.mjs FOLDER [PORT] (0 picks a free port).
// The game uses threads, so every response carries the headers that let a page share memory with its
// workers; files go out gzip-compressed to browsers that take it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

export function startServer(folder, port = 8080) {
  const root = path.resolve(folder);
  const gzipped = new Map();  // file -> [mtime, compressed]
  const compress = (file, stat) => {
    const cached = gzipped.get(file);
    if (cached && cached[0] === stat.mtimeMs) return cached[1];
    const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    gzipped.set(file, [stat.mtimeMs, body]);
    return body;
  };
  // Compressed before the first request, as a host would keep them, so the first load does not wait for it.
  for (const name of fs.readdirSync(root)) {
    const file = path.join(root, name);
    const stat = fs.statSync(file);
    if (stat.isFile()) compress(file, stat);
  }
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root + path.sep) && file !== root) {
      res.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep) || file === root) file = path.join(file, "index.html");
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const headers = {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        "Cross-Origin-Resource-Policy": "same-origin",
        "Cache-Control": "no-cache",
      };
      let body;
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = compress(file, stat);
        headers["Content-Encoding"] = "gzip";
      } else {
        body = fs.readFileSync(file);
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  const server = await startServer(folder || ".", Number(port ?? 8080));
  console.log(`Serving ${folder} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
