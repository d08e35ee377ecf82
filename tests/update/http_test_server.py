"""HTTP(S) server of the update tests, on 127.0.0.1 only.

Usage: http_test_server.py ROOT [CERT KEY]

Serves the files below ROOT. ROOT/routes.json, read on every request, maps a
path to how it is answered: "status", "headers", "file" (served instead of
the path), "body" (text), "auth" ("user:password" wanted as Basic
authorisation, else 401), "length" ("exact", "none": no length and the
connection closed after the body, "chunked", "short": the full length
announced and half the body sent), "chunk" and "delay" (bytes per write
and seconds between writes) and "hold" (seconds before the answer).
Every request is appended to ROOT/requests.log as the path, a tab and the
Authorization header. The chosen port is written to ROOT/port.
"""
import base64
import http.server
import json
import os
import ssl
import sys
import time
import urllib.parse

ROOT = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        auth = self.headers.get("Authorization", "")
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write(self.path + "\t" + auth + "\n")
        route = self.route()
        time.sleep(route.get("hold", 0))
        wanted = route.get("auth")
        if wanted is not None and not self.authorised(auth, wanted):
            self.answer(401, b"unauthorised", {"WWW-Authenticate": 'Basic realm="update"'}, {})
            return
        status = route.get("status", 200)
        body = self.body(route)
        if body is None:
            self.answer(404, b"not found", {}, {})
            return
        self.answer(status, body, route.get("headers", {}), route)

    def route(self):
        try:
            with open(os.path.join(ROOT, "routes.json")) as f:
                return json.load(f).get(self.path, {})
        except FileNotFoundError:
            return {}

    @staticmethod
    def authorised(header, wanted):
        return header == "Basic " + base64.b64encode(wanted.encode()).decode()

    def body(self, route):
        if "body" in route:
            return route["body"].encode()
        name = route.get("file", urllib.parse.unquote(self.path).lstrip("/"))
        path = os.path.realpath(os.path.join(ROOT, name))
        if not path.startswith(os.path.realpath(ROOT) + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def answer(self, status, body, headers, route):
        length = route.get("length", "exact")
        self.send_response(status)
        for key, value in headers.items():
            self.send_header(key, value)
        if length in ("exact", "short"):
            self.send_header("Content-Length", str(len(body)))
        elif length == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if length == "short":
            body = body[: len(body) // 2]
            self.close_connection = True
        chunk = route.get("chunk", 65536)
        for start in range(0, len(body), chunk):
            piece = body[start:start + chunk]
            if length == "chunked":
                piece = b"%x\r\n%s\r\n" % (len(piece), piece)
            self.wfile.write(piece)
            self.wfile.flush()
            time.sleep(route.get("delay", 0))
        if length == "chunked":
            self.wfile.write(b"0\r\n\r\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 4:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = os.path.join(ROOT, "port")
    with open(port_file + ".new", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".new", port_file)
    server.serve_forever()


main()
