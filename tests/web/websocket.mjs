// A small WebSocket client (RFC 6455) for talking to a browser on this
// machine: text messages only, as WebDriver BiDi uses. The node of some
// machines has no WebSocket of its own, and a browser on 127.0.0.1 needs no
// more than this.
import { randomBytes } from 'node:crypto';
import { EventEmitter } from 'node:events';
import { request } from 'node:http';

const kText = 0x1,
  kClose = 0x8,
  kPing = 0x9,
  kPong = 0xa;
const kMaxMessage = 64 * 1024 * 1024; // a reply this big is a fault, not a message

export class WebSocketClient extends EventEmitter {
  // Resolves once the connection to `url` (ws://host:port/path) is open.
  static connect(url) {
    const target = new URL(url);
    return new Promise((done, fail) => {
      const key = randomBytes(16).toString('base64');
      const upgrade = request({
        host: target.hostname,
        port: target.port,
        path: target.pathname + target.search,
        headers: {
          Connection: 'Upgrade',
          Upgrade: 'websocket',
          'Sec-WebSocket-Version': '13',
          'Sec-WebSocket-Key': key,
        },
      });
      upgrade.once('upgrade', (_response, socket, head) => done(new WebSocketClient(socket, head)));
      upgrade.once('response', (response) => fail(new Error(`${url}: no WebSocket (HTTP ${response.statusCode})`)));
      upgrade.once('error', fail);
      upgrade.end();
    });
  }

  constructor(socket, head) {
    super();
    this.socket = socket;
    this.buffer = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
    this.parts = [];
    socket.setNoDelay(true);
    socket.on('data', (data) => {
      this.buffer = Buffer.concat([this.buffer, data]);
      this.readFrames();
    });
    socket.on('close', () => this.emit('close'));
    socket.on('error', (error) => this.emit('error', error));
    if (this.buffer.length) setImmediate(() => this.readFrames());
  }

  readFrames() {
    for (;;) {
      if (this.buffer.length < 2) return;
      const fin = (this.buffer[0] & 0x80) !== 0,
        opcode = this.buffer[0] & 0x0f;
      let length = this.buffer[1] & 0x7f,
        at = 2;
      if (length === 126) {
        if (this.buffer.length < 4) return;
        length = this.buffer.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10) return;
        length = Number(this.buffer.readBigUInt64BE(2));
        at = 10;
      }
      if (length > kMaxMessage) {
        this.emit('error', new Error(`a WebSocket frame of ${length} bytes`));
        this.socket.destroy();
        return;
      }
      if (this.buffer.length < at + length) return;
      const payload = this.buffer.subarray(at, at + length);
      this.buffer = this.buffer.subarray(at + length);
      if (opcode === kPing) this.send(payload, kPong);
      else if (opcode === kClose) this.socket.end();
      else if (opcode === kText || opcode === 0) {
        this.parts.push(Buffer.from(payload));
        if (fin) {
          const message = Buffer.concat(this.parts).toString('utf8');
          this.parts = [];
          this.emit('message', message);
        }
      }
    }
  }

  // Client frames are masked, as the protocol asks.
  send(data, opcode = kText) {
    const payload = Buffer.isBuffer(data) ? data : Buffer.from(String(data), 'utf8');
    const mask = randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header.writeUInt16BE(payload.length, 2);
      header[1] = 0x80 | 126;
    } else {
      header = Buffer.alloc(10);
      header.writeBigUInt64BE(BigInt(payload.length), 2);
      header[1] = 0x80 | 127;
    }
    header[0] = 0x80 | opcode;
    const masked = Buffer.alloc(payload.length);
    for (let i = 0; i < payload.length; ++i) masked[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  close() {
    if (this.socket.destroyed) return;
    this.send(Buffer.alloc(0), kClose);
    this.socket.end();
  }
}
