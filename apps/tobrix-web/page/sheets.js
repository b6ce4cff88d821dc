// The play screen's sheets downloaded as lossless WebP and handed to the game
// as the PNG files it reads. The browser decodes the WebP (no premultiplying,
// no colour conversion: the sheets hold premultiplied pixels as they are),
// WebGL reads the bytes back exactly, their SHA-256 must match the one the
// build took of the PNG's pixels, and they are written out as an uncompressed
// PNG (stored deflate blocks: nothing to gain by compressing in memory).
// Any failure rejects, and the page fetches the PNG itself instead.
(function () {
  'use strict';

  function decodeExact(bytes) {
    if (!window.createImageBitmap || !window.WebGLRenderingContext)
      return Promise.reject(new Error('no image decoder'));
    return createImageBitmap(new Blob([bytes], { type: 'image/webp' }), {
      premultiplyAlpha: 'none',
      colorSpaceConversion: 'none',
    }).then(function (bitmap) {
      var canvas = document.createElement('canvas');
      var gl = canvas.getContext('webgl', { premultipliedAlpha: false, antialias: false, depth: false });
      if (!gl) throw new Error('no WebGL to read the picture back');
      try {
        var texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        var framebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE)
          throw new Error('cannot read the picture back');
        var pixels = new Uint8Array(bitmap.width * bitmap.height * 4);
        gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        return { width: bitmap.width, height: bitmap.height, pixels: pixels };
      } finally {
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext(); // the context's memory goes now, not at the next collection
        if (bitmap.close) bitmap.close();
      }
    });
  }

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), function (b) {
      return b.toString(16).padStart(2, '0');
    }).join('');
  }

  // CRC-32 eight bytes at a time (slicing by 8): a sheet's 12 MB of image
  // data is checked by it on the way to the game, after its last byte came.
  var crcTables = null;
  function crc32(bytes, start, end) {
    if (!crcTables) {
      crcTables = [];
      for (var k = 0; k < 8; ++k) crcTables.push(new Uint32Array(256));
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var bit = 0; bit < 8; ++bit) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTables[0][n] = c >>> 0;
      }
      for (k = 1; k < 8; ++k)
        for (n = 0; n < 256; ++n)
          crcTables[k][n] = (crcTables[k - 1][n] >>> 8) ^ crcTables[0][crcTables[k - 1][n] & 0xff];
    }
    var t0 = crcTables[0],
      t1 = crcTables[1],
      t2 = crcTables[2],
      t3 = crcTables[3],
      t4 = crcTables[4],
      t5 = crcTables[5],
      t6 = crcTables[6],
      t7 = crcTables[7];
    var crc = ~0,
      i = start;
    for (; i + 8 <= end; i += 8) {
      var low = (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24)) ^ crc;
      crc =
        t7[low & 0xff] ^
        t6[(low >>> 8) & 0xff] ^
        t5[(low >>> 16) & 0xff] ^
        t4[low >>> 24] ^
        t3[bytes[i + 4]] ^
        t2[bytes[i + 5]] ^
        t1[bytes[i + 6]] ^
        t0[bytes[i + 7]];
    }
    for (; i < end; ++i) crc = t0[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return ~crc >>> 0;
  }

  // Adler-32, reduced every 3800 bytes so that both sums stay small integers.
  function adler32(bytes) {
    var a = 1,
      b = 0;
    for (var i = 0; i < bytes.length;) {
      for (var end = Math.min(bytes.length, i + 3800); i < end; ++i) {
        a = (a + bytes[i]) | 0;
        b = (b + a) | 0;
      }
      a %= 65521;
      b %= 65521;
    }
    return ((b << 16) | a) >>> 0;
  }

  // An 8-bit RGBA PNG of `pixels` (rows top first), its image data in stored deflate blocks.
  function storedPng(width, height, pixels) {
    var row = width * 4 + 1,
      raw = row * height,
      blocks = Math.max(1, Math.ceil(raw / 65535));
    var zlib = 2 + raw + 5 * blocks + 4;
    var png = new Uint8Array(8 + 25 + 12 + zlib + 12);
    var view = new DataView(png.buffer);
    png.set([137, 80, 78, 71, 13, 10, 26, 10], 0);
    var at = 8;
    var chunk = function (type, length, fill) {
      view.setUint32(at, length);
      for (var i = 0; i < 4; ++i) png[at + 4 + i] = type.charCodeAt(i);
      fill(at + 8);
      view.setUint32(at + 8 + length, crc32(png, at + 4, at + 8 + length));
      at += 12 + length;
    };
    chunk('IHDR', 13, function (p) {
      view.setUint32(p, width);
      view.setUint32(p + 4, height);
      png.set([8, 6, 0, 0, 0], p + 8);
    });
    // The rows, each after its filter byte (0, none), copied whole; then
    // their Adler-32, and the stored blocks that carry them.
    var data = new Uint8Array(raw);
    for (var y = 0; y < height; ++y) data.set(pixels.subarray(y * width * 4, (y + 1) * width * 4), y * row + 1);
    chunk('IDAT', zlib, function (p) {
      png[p] = 0x78;
      png[p + 1] = 0x01;
      var out = p + 2;
      for (var from = 0; from < raw; from += 65535) {
        var size = Math.min(65535, raw - from);
        png[out] = from + size >= raw ? 1 : 0; // the last block
        view.setUint16(out + 1, size, true);
        view.setUint16(out + 3, ~size & 0xffff, true);
        png.set(data.subarray(from, from + size), out + 5);
        out += 5 + size;
      }
      view.setUint32(out, adler32(data));
    });
    chunk('IEND', 0, function () {});
    return png;
  }

  // The PNG file's bytes of a lossless WebP whose pixels must have the SHA-256 `digest`.
  window.tobrixSheetFromWebp = function (bytes, digest) {
    return decodeExact(bytes).then(function (picture) {
      return crypto.subtle.digest('SHA-256', picture.pixels).then(function (found) {
        if (hex(found) !== digest) throw new Error('the browser decoded other pixels');
        return storedPng(picture.width, picture.height, picture.pixels);
      });
    });
  };
})();
