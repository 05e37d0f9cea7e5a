#!/usr/bin/env python3
"""Serves the browser build to phones and browsers: the page, the game's wasm and its data.

usage: serve.py FOLDER ADDRESS:PORT

A file with a gzipped copy beside it (name.gz, as web.sh makes them) goes out compressed to
browsers that take gzip. Only the folder's own files are served, never a path outside it.
"""
import functools
import http.server
import os
import sys


class GameRequestHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        compressed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (takes_gzip and os.path.isfile(path) and os.path.isfile(compressed)):
            return super().send_head()
        try:
            f = open(compressed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        # A new build must reach the phone at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    if len(sys.argv) != 3 or ":" not in sys.argv[2]:
        sys.exit(__doc__)
    folder = sys.argv[1]
    host, _, port = sys.argv[2].rpartition(":")
    handler = functools.partial(GameRequestHandler, directory=folder)
    with http.server.ThreadingHTTPServer((host.strip("[]"), int(port)), handler) as server:
        print(f"web: serving {folder} at http://{sys.argv[2]}/ (Ctrl+C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
