"""A time-stamping service for the signing check: RFC 3161 over HTTP on the loopback address.

    tsa_server.py CONFIG [SECONDS]

Each POSTed query is answered by `openssl ts -reply` with the TSA of CONFIG (an OpenSSL
configuration with a [tsa] section). The service binds 127.0.0.1 on a port the system picks,
prints that port on a line of its own, and ends after SECONDS (default 600) or when its
standard input closes.
"""
import http.server
import subprocess
import sys
import tempfile
import threading
from pathlib import Path


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            query_file, reply_file = Path(work, "query.tsq"), Path(work, "reply.tsr")
            query_file.write_bytes(query)
            made = subprocess.run(["openssl", "ts", "-reply", "-config", self.config, "-queryfile",
                                   str(query_file), "-out", str(reply_file)], capture_output=True)
            if made.returncode != 0:
                sys.stderr.write(made.stderr.decode(errors="replace"))
                self.send_error(500, "openssl ts -reply failed")
                return
            reply = reply_file.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, format, *args):
        sys.stderr.write("tsa_server: " + format % args + "\n")


def main():
    TimeStampHandler.config = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 600
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), TimeStampHandler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    ender = threading.Thread(target=sys.stdin.read, daemon=True)
    ender.start()
    ender.join(seconds)
    server.shutdown()


if __name__ == "__main__":
    main()
