// The served panel's page: it draws the panel's windows live in canvases.
// What moves (needles, sliders, strips, sprites) it draws from the modules'
// bitmaps (fetched once) with the drawn values the host sends each frame,
// by the same transforms the host draws them with; what stands still
// (backgrounds, static images, icons, text) comes drawn by the host at the
// page's scale, once and again when it changes. Presses, drags and the
// window buttons go back to the host, which applies them to the gauges.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const token = params.get('token') || '';
  const view = params.get('view') || (params.has('w') ? 'window' : 'list');
  const chosenWindow = Number(params.get('w') || 0);
  // Device pixels a panel unit, instead of fitting the screen.
  const fixedScale = params.has('scale') ? Number(params.get('scale')) : null;
  const SMOOTHING = 'medium';  // closest to the host's own filter (mipmaps for bitmaps drawn smaller)

  const KIND = {STATIC: 0, NEEDLE: 1, STRING: 2, SLIDER: 3, ICON: 4, MOVING: 5, SPRITE: 6};
  const HOST_DRAWN = new Set([KIND.STATIC, KIND.STRING, KIND.ICON]);
  const VALUES = [0, 1, 0, 2, 1, 2, 3];  // drawn values a record carries, by kind
  const CLICK_LEFT = 0x20000000, CLICK_MOVE = 0x00800000;
  const CURSORS = {1: 'n-resize', 2: 's-resize', 5: 'pointer'};
  const SCALE_STEP = 0.25, SCALE_KEYS = 64;
  const TILE_GAP = 12, ROW_WIDTH = 1800;  // the all-windows layout, in panel units

  const $ = (id) => document.getElementById(id);
  const withToken = (path) => path + (path.includes('?') ? '&' : '?') + 'token=' + encodeURIComponent(token);

  // What the page knows, and what tests and the stats read.
  const page = {
    panel: null,
    open: [],
    lighting: {night: false, panel_lights: false},
    frame: -1,          // the last frame received
    drawnFrame: -1,     // the last frame drawn
    states: new Map(),  // "instance/element" -> {shown, lit, lamp, values}
    tiles: new Map(),   // "instance/element" -> {image, left, top, key}: still elements, drawn by the host
    backgrounds: new Map(),  // window -> {image, key}
    bitmaps: new Map(),      // "module/id" -> {canvas, data, width, height, tinted: Map} | null (missing)
    loading: 0,
    latencies: [],       // press to the page showing its frame, milliseconds
    pendingPresses: new Map(),  // number -> time pressed
    ackedFrames: [],     // [number, frame, time pressed]
    connected: false,
    scaleKey: 0,
    played: [],          // sounds played, "module/id"
  };
  window.gaugePage = page;

  // The page's own font, from the server: nothing is fetched elsewhere.
  for (const [file, weight] of [['sans.ttf', 'normal'], ['sans-bold.ttf', 'bold']]) {
    const face = new FontFace('Panel Sans', `url(${withToken('/fonts/' + file)})`, {weight});
    face.load().then((f) => document.fonts.add(f)).catch(() => {});
  }

  // ---- Bitmaps: decoded once, pure black made transparent as the host
  // does, tinted copies made when the lighting asks for them.

  function bitmap(module, id) {
    const key = module + '/' + (id >>> 0);
    if (page.bitmaps.has(key)) return page.bitmaps.get(key);
    page.bitmaps.set(key, undefined);
    page.loading++;
    fetch(withToken(`/bitmaps/${module}/${id >>> 0}`))
      .then((r) => (r.ok ? r.blob() : Promise.reject(r.status)))
      .then((blob) => createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}))
      .then((image) => {
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const ctx = canvas.getContext('2d', {willReadFrequently: true});
        ctx.drawImage(image, 0, 0);
        const data = ctx.getImageData(0, 0, image.width, image.height);
        const px = data.data;
        for (let i = 0; i < px.length; i += 4)
          if ((px[i] === 0 && px[i + 1] === 0 && px[i + 2] === 0) || px[i + 3] === 0) px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
        ctx.putImageData(data, 0, 0);
        page.bitmaps.set(key, {canvas, data, width: image.width, height: image.height, tinted: new Map(), padded: new Map()});
      })
      .catch(() => page.bitmaps.set(key, null))
      .finally(() => {
        page.loading--;
        invalidate();
      });
    return undefined;
  }

  // A bitmap multiplied channel by channel by a tint, as the host does.
  function tinted(b, tint) {
    if (tint[0] === 255 && tint[1] === 255 && tint[2] === 255) return b.canvas;
    const key = tint.join(',');
    let canvas = b.tinted.get(key);
    if (canvas) return canvas;
    canvas = document.createElement('canvas');
    canvas.width = b.width;
    canvas.height = b.height;
    const ctx = canvas.getContext('2d');
    const out = new ImageData(new Uint8ClampedArray(b.data.data), b.width, b.height);
    const px = out.data;
    for (let i = 0; i < px.length; i += 4) {
      px[i] = (px[i] * tint[0] + 127) / 255;
      px[i + 1] = (px[i + 1] * tint[1] + 127) / 255;
      px[i + 2] = (px[i + 2] * tint[2] + 127) / 255;
    }
    ctx.putImageData(out, 0, 0);
    b.tinted.set(key, canvas);
    return canvas;
  }

  // A copy with its edge pixels carried on `pad` pixels outwards, for a
  // texture whose edges reach on beyond it (a sprite).
  function padded(b, tint, pad) {
    const key = tint.join(',') + '/' + pad;
    let canvas = b.padded.get(key);
    if (canvas) return canvas;
    const source = tinted(b, tint);
    const w = b.width, h = b.height;
    canvas = document.createElement('canvas');
    canvas.width = w + 2 * pad;
    canvas.height = h + 2 * pad;
    const ctx = canvas.getContext('2d');
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(source, pad, pad);
    ctx.drawImage(source, 0, 0, 1, h, 0, pad, pad, h);
    ctx.drawImage(source, w - 1, 0, 1, h, pad + w, pad, pad, h);
    ctx.drawImage(source, 0, 0, w, 1, pad, 0, w, pad);
    ctx.drawImage(source, 0, h - 1, w, 1, pad, pad + h, w, pad);
    ctx.drawImage(source, 0, 0, 1, 1, 0, 0, pad, pad);
    ctx.drawImage(source, w - 1, 0, 1, 1, pad + w, 0, pad, pad);
    ctx.drawImage(source, 0, h - 1, 1, 1, 0, pad + h, pad, pad);
    ctx.drawImage(source, w - 1, h - 1, 1, 1, pad + w, pad + h, pad, pad);
    b.padded.set(key, canvas);
    return canvas;
  }

  // ---- Lighting: the tint an element is drawn in.

  function elementTint(state) {
    const t = page.panel.tints;
    if (!page.lighting.night) return t.day;
    if (state.lamp) return [255, 255, 255];
    if (state.lit && page.lighting.panel_lights) return t.luminous;
    return t.night;
  }

  // ---- Layout: which windows are shown where, at what scale.

  const shown = [];  // {window, canvas, x, y (css px), scale (device px a unit), width, height (device px)}
  let dirty = true;
  function invalidate() {
    dirty = true;
  }

  function windowsShown() {
    if (!page.panel) return [];
    if (view === 'window') return page.panel.windows[chosenWindow] ? [chosenWindow] : [];
    if (view === 'all') return page.panel.windows.map((w, i) => i).filter((i) => page.open[i]);
    return [];
  }

  // Rows of windows in file order, as the host lays out a flight's frames.
  function tiles(indices) {
    const ws = page.panel.windows;
    const widest = Math.max(ROW_WIDTH, ...indices.map((i) => ws[i].width));
    const out = [];
    let x = 0, y = 0, row = 0, width = 0;
    for (const i of indices) {
      const w = ws[i];
      if (x > 0 && x + w.width > widest) {
        x = 0;
        y += row + TILE_GAP;
        row = 0;
      }
      out.push({window: i, x, y});
      x += w.width + TILE_GAP;
      width = Math.max(width, x - TILE_GAP);
      row = Math.max(row, w.height);
    }
    return {tiles: out, width, height: y + row};
  }

  function layout() {
    const main = $('main');
    main.replaceChildren();
    main.className = '';
    shown.length = 0;
    if (!page.panel) return;
    if (view === 'list') return listWindows(main);
    const indices = windowsShown();
    const toggle = $('window-toggle');
    if (view === 'window' && page.panel.windows[chosenWindow]) {
      const w = page.panel.windows[chosenWindow];
      document.title = w.title;
      $('title').textContent = w.title;
      toggle.hidden = w.ident === null;
      toggle.textContent = page.open[chosenWindow] ? 'Close window' : 'Open window';
      toggle.onclick = () => send({t: page.open[chosenWindow] ? 'close' : 'open', w: chosenWindow});
      if (!page.open[chosenWindow]) {
        const note = document.createElement('div');
        note.className = 'closed-note';
        note.textContent = `${w.title} is closed.`;
        main.append(note);
        return;
      }
    } else {
      toggle.hidden = true;
      $('title').textContent = 'All open windows';
    }
    const {tiles: placed, width, height} = view === 'window' ? {tiles: [{window: chosenWindow, x: 0, y: 0}], width: page.panel.windows[chosenWindow].width, height: page.panel.windows[chosenWindow].height} : tiles(indices);
    if (!placed.length) return;
    const dpr = window.devicePixelRatio || 1;
    const css = fixedScale ? fixedScale / dpr : Math.min(main.clientWidth / width, main.clientHeight / height);
    const scale = css * dpr;
    const left = Math.max(0, (main.clientWidth - width * css) / 2);
    const top = Math.max(0, (main.clientHeight - height * css) / 2);
    for (const t of placed) {
      const w = page.panel.windows[t.window];
      const canvas = document.createElement('canvas');
      canvas.className = 'panel';
      const pw = Math.max(1, Math.round(w.width * scale)), ph = Math.max(1, Math.round(w.height * scale));
      canvas.width = pw;
      canvas.height = ph;
      canvas.style.width = pw / dpr + 'px';
      canvas.style.height = ph / dpr + 'px';
      canvas.style.left = left + t.x * css + 'px';
      canvas.style.top = top + t.y * css + 'px';
      canvas.dataset.window = t.window;
      main.append(canvas);
      const entry = {window: t.window, canvas, scale, width: pw, height: ph};
      shown.push(entry);
      attachPointer(entry);
    }
    const key = Math.min(SCALE_KEYS, Math.max(1, Math.round(scale / SCALE_STEP)));
    const windows = placed.map((t) => t.window);
    const subscription = key + ':' + windows.join(',');
    if (subscription !== page.subscription) {
      page.subscription = subscription;
      page.scaleKey = key;
      page.picturesKey = 0;
      page.tiles.clear();
      page.backgrounds.clear();
      send({t: 'scale', s: scale, w: windows});
    }
    invalidate();
  }

  function listWindows(main) {
    document.title = page.panel.title;
    $('title').textContent = page.panel.title;
    $('window-toggle').hidden = true;
    main.className = 'list';
    const grid = document.createElement('div');
    grid.className = 'windows';
    page.panel.windows.forEach((w, i) => {
      const card = document.createElement('div');
      card.className = 'window-card' + (page.open[i] ? '' : ' closed');
      const link = document.createElement('a');
      link.href = withToken('/?w=' + i);
      link.textContent = w.title;
      const state = document.createElement('span');
      state.className = 'state';
      state.textContent = `${page.open[i] ? 'open' : 'closed'} · ${w.width} × ${w.height} · ${w.gauges.length} gauge${w.gauges.length === 1 ? '' : 's'}`;
      card.append(link, state);
      if (w.ident !== null) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = page.open[i] ? 'Close' : 'Open';
        button.onclick = () => send({t: page.open[i] ? 'close' : 'open', w: i});
        card.append(button);
      }
      grid.append(card);
    });
    main.append(grid);
  }

  // ---- Drawing

  let scratch = null;
  function scratchCanvas(w, h) {
    if (!scratch) scratch = document.createElement('canvas');
    if (scratch.width < w || scratch.height < h) {
      scratch.width = Math.max(scratch.width, w);
      scratch.height = Math.max(scratch.height, h);
    }
    const ctx = scratch.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = 'copy';
    ctx.clearRect(0, 0, w, h);
    ctx.globalCompositeOperation = 'source-over';
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = SMOOTHING;
    return ctx;
  }

  const mul = (a, b) => [
    a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
    a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
    a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5]];
  const apply = (m, x, y) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
  const invert = (m) => {
    const d = m[0] * m[3] - m[1] * m[2];
    return [m[3] / d, -m[1] / d, -m[2] / d, m[0] / d, (m[2] * m[5] - m[3] * m[4]) / d, (m[1] * m[4] - m[0] * m[5]) / d];
  };
  const translate = (x, y) => [1, 0, 0, 1, x, y];
  const rotate = (degrees) => {
    const r = degrees * Math.PI / 180, c = Math.cos(r), s = Math.sin(r);
    return [c, s, -s, c, 0, 0];
  };
  const scaling = (x, y) => [x, 0, 0, y, 0, 0];

  // A source drawn through the alpha of a mask bitmap at (mx, my), both in
  // gauge pixels: composed in device pixels over the mask's box, then laid
  // on the window.
  function drawMasked(ctx, gauge, source, sourceMatrix, mask, mx, my) {
    const corners = [[mx, my], [mx + mask.width, my], [mx, my + mask.height], [mx + mask.width, my + mask.height]]
      .map(([x, y]) => apply(gauge, x, y));
    const x0 = Math.floor(Math.min(...corners.map((c) => c[0]))), y0 = Math.floor(Math.min(...corners.map((c) => c[1])));
    const x1 = Math.ceil(Math.max(...corners.map((c) => c[0]))), y1 = Math.ceil(Math.max(...corners.map((c) => c[1])));
    if (x1 <= x0 || y1 <= y0) return;
    const s = scratchCanvas(x1 - x0, y1 - y0);
    const base = mul(translate(-x0, -y0), gauge);
    s.setTransform(...mul(base, sourceMatrix));
    s.drawImage(source, 0, 0);
    s.globalCompositeOperation = 'destination-in';
    s.setTransform(...base);
    s.drawImage(mask.canvas, mx, my);
    s.globalCompositeOperation = 'source-over';
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(scratch, 0, 0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
  }

  function drawElement(ctx, gauge, g, e, index) {
    const state = page.states.get(g.instance + '/' + index);
    if (!state || !state.shown) return;
    const m = g.module;
    if (HOST_DRAWN.has(e.kind)) return drawTile(ctx, g.instance, index);
    const b = bitmap(m, e.bitmap);
    if (!b) return;
    const tint = elementTint(state);
    const v = state.values;
    switch (e.kind) {
      case KIND.NEEDLE:
        ctx.setTransform(...mul(mul(gauge, translate(e.x, e.y)), rotate(v[0])));
        ctx.drawImage(tinted(b, tint), -e.pivot[0], -e.pivot[1]);
        break;
      case KIND.SLIDER:
        ctx.setTransform(...gauge);
        ctx.drawImage(tinted(b, tint), e.x + v[0], e.y + v[1]);
        break;
      case KIND.MOVING: {
        const mask = bitmap(m, (e.bitmap + 1) >>> 0);
        if (!mask) return;
        drawMasked(ctx, gauge, tinted(b, tint), translate(e.x - v[0], e.y - v[1]), mask, e.x, e.y);
        break;
      }
      case KIND.SPRITE: {
        const mask = bitmap(m, (e.bitmap + 1) >>> 0);
        if (!mask) return;
        const [sx, sy] = e.texture_scale;
        // Texture pixels to gauge pixels: its centre on the pivot, shifted
        // along the turned axes, turned counterclockwise, scaled.
        let t = mul(translate(e.pivot[0], e.pivot[1]), rotate(-v[2]));
        t = mul(t, translate(v[0], v[1]));
        t = mul(t, scaling(1 / sx, 1 / sy));
        t = mul(t, translate(-b.width / 2, -b.height / 2));
        // How far beyond the texture the mask's box reaches.
        const back = invert(t);
        let reach = 0;
        for (const [x, y] of [[e.x, e.y], [e.x + mask.width, e.y], [e.x, e.y + mask.height], [e.x + mask.width, e.y + mask.height]]) {
          const [u, w] = apply(back, x, y);
          reach = Math.max(reach, -u, -w, u - b.width, w - b.height);
        }
        const pad = Math.min(4096, Math.max(2, Math.ceil((reach + 2) / 32) * 32));
        drawMasked(ctx, gauge, padded(b, tint, pad), mul(t, translate(-pad, -pad)), mask, e.x, e.y);
        break;
      }
    }
  }

  // A still element as the host drew it at the page's scale (or the
  // nearest quarter step: then a little scaled).
  function drawTile(ctx, instance, index) {
    const text = page.tiles.get(instance + '/' + index);
    if (!text || !text.image) return;
    const entry = drawing;
    const key = text.key * SCALE_STEP;
    const kw = Math.max(1, Math.round(page.panel.windows[entry.window].width * key));
    const kh = Math.max(1, Math.round(page.panel.windows[entry.window].height * key));
    const fx = entry.width / kw, fy = entry.height / kh;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(text.image, text.left * fx, text.top * fy, text.image.width * fx, text.image.height * fy);
  }

  let drawing = null;
  function drawWindow(entry) {
    const w = page.panel.windows[entry.window];
    const ctx = entry.canvas.getContext('2d');
    drawing = entry;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = SMOOTHING;
    const bg = page.backgrounds.get(entry.window);
    if (bg) {
      ctx.drawImage(bg.image, 0, 0, entry.width, entry.height);
    } else {
      ctx.fillStyle = `rgb(${w.background.join(',')})`;
      ctx.fillRect(0, 0, entry.width, entry.height);
    }
    const sx = entry.width / w.width, sy = entry.height / w.height;
    for (const g of w.gauges) {
      if (!g.size || g.size[0] <= 0 || g.size[1] <= 0) continue;
      const gauge = mul(scaling(sx, sy), mul(translate(g.box[0], g.box[1]), scaling(g.box[2] / g.size[0], g.box[3] / g.size[1])));
      g.elements.forEach((e, i) => {
        ctx.save();
        drawElement(ctx, gauge, g, e, i);
        ctx.restore();
      });
    }
    drawing = null;
  }

  function draw() {
    requestAnimationFrame(draw);
    if (!dirty || !page.panel) return;
    dirty = false;
    for (const entry of shown) drawWindow(entry);
    page.drawnFrame = page.frame;
    // A press shows once its frame is drawn with the pictures it changed.
    if (page.loading) return;
    const now = performance.now();
    page.ackedFrames = page.ackedFrames.filter(([n, frame, pressed]) => {
      if (frame > page.frame) return true;
      page.latencies.push(now - pressed);
      return false;
    });
  }
  requestAnimationFrame(draw);

  // ---- Input: pointer events (mouse, touch and pen alike), mapped into
  // the pixels of the gauge's own bitmap.

  let pressNumber = 0;
  function gaugePoint(entry, g, clientX, clientY) {
    const rect = entry.canvas.getBoundingClientRect();
    const w = page.panel.windows[entry.window];
    const ux = (clientX - rect.left) / rect.width * w.width, uy = (clientY - rect.top) / rect.height * w.height;
    return [Math.floor((ux - g.box[0]) * g.size[0] / g.box[2]), Math.floor((uy - g.box[1]) * g.size[1] / g.box[3])];
  }

  // The gauge under a point: the topmost with an area there, else the
  // topmost whose box holds it.
  function gaugeAt(entry, clientX, clientY) {
    const w = page.panel.windows[entry.window];
    let fallback = null;
    for (let i = w.gauges.length - 1; i >= 0; --i) {
      const g = w.gauges[i];
      if (!g.size || g.size[0] <= 0) continue;
      const [x, y] = gaugePoint(entry, g, clientX, clientY);
      if (x < 0 || y < 0 || x >= g.size[0] || y >= g.size[1]) continue;
      const areas = g.areas.filter((a) => a.box[2] > 0 && x >= a.box[0] && y >= a.box[1] && x < a.box[0] + a.box[2] && y < a.box[1] + a.box[3]);
      const child = areas.find((a) => !a.parent && (a.flags & CLICK_LEFT));
      if (child) return {g, x, y, child, help: areas.filter((a) => a.parent && a.help).pop()};
      if (!fallback) fallback = {g, x, y, child: null, help: areas.filter((a) => a.parent && a.help).pop()};
    }
    return fallback;
  }

  function attachPointer(entry) {
    const canvas = entry.canvas;
    let active = null;  // {pointerId, g, last}
    let pendingMove = null;
    canvas.addEventListener('pointerdown', (ev) => {
      unlockSound();
      if (ev.button !== 0 || active) return;
      ev.preventDefault();
      const hit = gaugeAt(entry, ev.clientX, ev.clientY);
      if (!hit) return;
      canvas.setPointerCapture(ev.pointerId);
      active = {pointerId: ev.pointerId, g: hit.g};
      const n = ++pressNumber;
      // From when the browser took the touch or click, not when it handed
      // it over.
      page.pendingPresses.set(n, Math.min(ev.timeStamp, performance.now()));
      send({t: 'press', i: hit.g.instance, x: hit.x, y: hit.y, n});
    });
    canvas.addEventListener('pointermove', (ev) => {
      if (active && ev.pointerId === active.pointerId) {
        const [x, y] = gaugePoint(entry, active.g, ev.clientX, ev.clientY);
        // One move a display frame at most.
        if (!pendingMove) requestAnimationFrame(() => {
          if (pendingMove && active) send(pendingMove);
          pendingMove = null;
        });
        pendingMove = {t: 'drag', i: active.g.instance, x, y};
        return;
      }
      const hit = gaugeAt(entry, ev.clientX, ev.clientY);
      canvas.style.cursor = hit && hit.child ? (CURSORS[hit.child.cursor] || 'pointer') : 'default';
      const tip = hit && hit.help ? `${hit.g.name}: help ${hit.help.help} (0x${hit.help.help.toString(16).toUpperCase()})` : (hit ? hit.g.name : '');
      if (canvas.title !== tip) canvas.title = tip;
    });
    const end = (ev) => {
      if (!active || ev.pointerId !== active.pointerId) return;
      if (pendingMove) send(pendingMove);
      pendingMove = null;
      active = null;
      send({t: 'release'});
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('lostpointercapture', end);
    canvas.addEventListener('contextmenu', (ev) => ev.preventDefault());
  }

  // ---- Sound: Web Audio, unlocked by the first touch of the page; each
  // module sound fetched and decoded once.

  let audio = null;
  const sounds = new Map();  // "module/id" -> Promise<AudioBuffer|null>
  function unlockSound() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    audio.resume().catch(() => {});
    $('sound').textContent = 'sound on';
    if (page.panel) for (const [m, id] of page.panel.sounds) soundBuffer(m, id);
  }
  function soundBuffer(m, id) {
    const key = m + '/' + id;
    if (!sounds.has(key))
      sounds.set(key, fetch(withToken(`/sounds/${m}/${id}`))
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(r.status)))
        .then((bytes) => audio.decodeAudioData(bytes))
        .catch(() => null));
    return sounds.get(key);
  }
  function play(m, id) {
    if (!audio) return;
    soundBuffer(m, id).then((buffer) => {
      if (!buffer) return;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      page.played.push(m + '/' + id);
    });
  }
  document.addEventListener('keydown', unlockSound);

  // ---- The socket

  let socket = null;
  let retry = 1000;
  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  }
  function status(text, live) {
    $('status').textContent = text;
    $('status').className = live ? 'live' : '';
  }

  function connect() {
    const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + withToken('/ws');
    socket = new WebSocket(url);
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => {
      retry = 1000;
      status('live', true);
    };
    socket.onclose = () => {
      page.connected = false;
      status('reconnecting', false);
      setTimeout(connect, retry);
      retry = Math.min(retry * 2, 8000);
    };
    socket.onmessage = (ev) => (typeof ev.data === 'string' ? onText(JSON.parse(ev.data)) : onBinary(ev.data));
  }

  function onText(m) {
    switch (m.type) {
      case 'panel':
        // The whole picture follows: start afresh (bitmaps stay fetched).
        page.panel = m;
        kinds.clear();
        page.states.clear();
        page.tiles.clear();
        page.backgrounds.clear();
        page.scaleKey = 0;
        page.connected = true;
        page.subscription = '';
        for (const w of m.windows)
          for (const g of w.gauges)
            for (const e of g.elements)
              if (!HOST_DRAWN.has(e.kind)) {
                bitmap(g.module, e.bitmap);
                if (e.kind === KIND.MOVING || e.kind === KIND.SPRITE) bitmap(g.module, (e.bitmap + 1) >>> 0);
              }
        if (audio) for (const [mod, id] of m.sounds) soundBuffer(mod, id);
        break;
      case 'state': {
        const reopened = JSON.stringify(page.open) !== JSON.stringify(m.windows);
        page.open = m.windows;
        page.lighting = m.lighting;
        // A live simulator that sends nothing now: the panel keeps its last values.
        status(m.no_data ? 'no data' : 'live', !m.no_data);
        if (reopened || !shown.length) layout();
        invalidate();
        break;
      }
      case 'pictures':
        if (m.key === page.scaleKey) page.picturesKey = m.key;
        invalidate();
        break;
      case 'sound':
        // Those of the windows the page shows: a cockpit of several screens
        // hears each click once, where it was made.
        for (const [mod, id, w] of m.sounds) if (shown.some((s) => s.window === w)) play(mod, id);
        break;
      case 'ack': {
        const pressed = page.pendingPresses.get(m.n);
        page.pendingPresses.delete(m.n);
        if (pressed !== undefined) page.ackedFrames.push([m.n, m.frame, pressed]);
        break;
      }
    }
  }

  function onBinary(buffer) {
    const d = new DataView(buffer);
    const type = d.getUint8(0);
    if (!page.panel) return;
    if (type === 1) {
      page.frame = d.getUint32(4, true);
      const count = d.getUint32(8, true);
      let at = 12;
      for (let n = 0; n < count; ++n) {
        const instance = d.getUint16(at, true), element = d.getUint16(at + 2, true), bits = d.getUint8(at + 4);
        at += 5;
        const kind = kindOf(instance, element);
        const values = [];
        for (let i = 0; i < VALUES[kind]; ++i, at += 4) values.push(d.getFloat32(at, true));
        page.states.set(instance + '/' + element, {shown: !!(bits & 1), lit: !!(bits & 2), lamp: !!(bits & 4), values});
      }
      invalidate();
    } else if (type === 2) {
      const key = d.getUint8(1);
      if (key !== page.scaleKey) return;
      const instance = d.getUint16(2, true), element = d.getUint16(4, true);
      const left = d.getInt32(6, true), top = d.getInt32(10, true);
      const name = instance + '/' + element;
      // The picture it had stays until the new one is decoded.
      const number = (tileNumbers.get(name) || 0) + 1;
      tileNumbers.set(name, number);
      if (buffer.byteLength <= 14) {
        page.tiles.set(name, {image: null, left, top, key});
        invalidate();
        return;
      }
      page.loading++;
      createImageBitmap(new Blob([buffer.slice(14)], {type: 'image/png'}), {premultiplyAlpha: 'default', colorSpaceConversion: 'none'})
        .then((image) => {
          if (tileNumbers.get(name) === number && key === page.scaleKey) page.tiles.set(name, {image, left, top, key});
        })
        .catch(() => {})
        .finally(() => {
          page.loading--;
          invalidate();
        });
    } else if (type === 3) {
      const key = d.getUint8(1);
      if (key !== page.scaleKey) return;
      const w = d.getUint16(2, true);
      page.loading++;
      createImageBitmap(new Blob([buffer.slice(4)], {type: 'image/png'}), {colorSpaceConversion: 'none'})
        .then((image) => page.backgrounds.set(w, {image, key}))
        .catch(() => {})
        .finally(() => {
          page.loading--;
          invalidate();
        });
    }
  }

  const tileNumbers = new Map();
  const kinds = new Map();
  function kindOf(instance, element) {
    const key = instance + '/' + element;
    let kind = kinds.get(key);
    if (kind !== undefined) return kind;
    for (const w of page.panel.windows)
      for (const g of w.gauges)
        if (g.instance === instance) g.elements.forEach((e, i) => kinds.set(instance + '/' + i, e.kind));
    kind = kinds.get(key);
    return kind === undefined ? 0 : kind;
  }

  // Ready for a test or a screenshot: connected, every fetch done, and the
  // last frame drawn.
  page.idle = () => page.connected && page.loading === 0 && !dirty && page.drawnFrame === page.frame && (view === 'list' || (page.scaleKey !== 0 && page.picturesKey === page.scaleKey));

  // ---- The bar

  // A browser without full screen for pages (a phone's) shows no button.
  if (!document.documentElement.requestFullscreen && !document.documentElement.webkitRequestFullscreen)
    $('fullscreen').hidden = true;
  $('fullscreen').onclick = () => {
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    const leave = document.exitFullscreen || document.webkitExitFullscreen;
    if (document.fullscreenElement || document.webkitFullscreenElement) leave.call(document);
    else if (enter) enter.call(root).catch?.(() => {});
  };
  const onFullscreen = () => {
    document.body.classList.toggle('fullscreen', !!(document.fullscreenElement || document.webkitFullscreenElement));
    layout();
  };
  document.addEventListener('fullscreenchange', onFullscreen);
  document.addEventListener('webkitfullscreenchange', onFullscreen);
  // Leaving full screen on a touch screen without a keyboard: a double tap
  // on the panel's background.
  document.addEventListener('dblclick', (ev) => {
    if ((document.fullscreenElement || document.webkitFullscreenElement) && ev.target.id === 'main') $('fullscreen').onclick();
  });
  window.addEventListener('resize', () => layout());
  document.addEventListener('pointerdown', unlockSound, {capture: true});

  connect();
})();
