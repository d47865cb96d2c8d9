// Reads the PNGs Chromium writes (8 bits a channel, not interlaced) into RGBA pixels, so that the tests can
// probe a screenshot without another package.
import zlib from 'node:zlib';

const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };

export function decodePng(buf) {
    if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let width = 0, height = 0, channels = 0;
    const idat = [];
    for (let at = 8; at < buf.length; ) {
        const len = buf.readUInt32BE(at);
        const type = buf.toString('latin1', at + 4, at + 8);
        const body = buf.subarray(at + 8, at + 8 + len);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            channels = channelsOf[colour];
            if (depth !== 8 || !channels || interlace !== 0)
                throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: not read here`);
        } else if (type === 'IDAT') idat.push(body);
        else if (type === 'IEND') break;
        at += 12 + len;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const out = Buffer.alloc(width * height * 4);
    let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            let v = src[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = v & 0xff;
        }
        for (let x = 0; x < width; x++) {
            const s = x * channels, d = (y * width + x) * 4;
            const grey = channels <= 2;
            out[d] = line[s];
            out[d + 1] = grey ? line[s] : line[s + 1];
            out[d + 2] = grey ? line[s] : line[s + 2];
            out[d + 3] = channels === 4 ? line[s + 3] : channels === 2 ? line[s + 1] : 255;
        }
        [prev, line] = [line, prev];
    }
    return new Picture(width, height, out);
}

export class Picture {
    constructor(width, height, rgba) {
        Object.assign(this, { width, height, rgba });
    }

    // The colour at x, y (pixels from the top left), channels from 0 to 1.
    at(x, y) {
        const px = Math.min(this.width - 1, Math.max(0, Math.floor(x)));
        const py = Math.min(this.height - 1, Math.max(0, Math.floor(y)));
        const i = (py * this.width + px) * 4;
        return { r: this.rgba[i] / 255, g: this.rgba[i + 1] / 255, b: this.rgba[i + 2] / 255 };
    }

    // The share of a box's points (a grid of 2) for which holds(colour) is true.
    share(box, holds) {
        let n = 0, all = 0;
        for (let x = box.x; x < box.x + box.width; x += 2)
            for (let y = box.y; y < box.y + box.height; y += 2, all++) n += holds(this.at(x, y)) ? 1 : 0;
        return all ? n / all : 0;
    }

    // How many colours, to a sixteenth of each channel, the picture holds.
    colours() {
        const seen = new Set();
        for (let i = 0; i < this.rgba.length; i += 4 * 7)
            seen.add(((this.rgba[i] >> 4) << 8) | ((this.rgba[i + 1] >> 4) << 4) | (this.rgba[i + 2] >> 4));
        return seen.size;
    }
}
