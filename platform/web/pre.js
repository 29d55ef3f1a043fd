// The page's side of the browser host: canvas, sound, full screen, the
// wait that an event cuts short, the working folder in the browser's
// storage, messages, and the hooks the browser tests read.
Module.tellura = (function () {
  const WorkDir = '/tellura', InstallDir = '/install';
  const t = {
    state: 'loading',      // loading, running, ended, refused, stopped
    program: '',
    frames: 0,
    firstFrameAt: 0,       // performance.now() of the first picture
    beeps: 0,
    saves: 0,              // completed syncs of the working folder
    storageError: '',
  };
  const $ = (id) => document.getElementById(id);
  // The page loads this script after its own, when the document may be
  // parsed already.
  t.ready = (fn) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', fn);
    else fn();
  };

  // ---- screen ------------------------------------------------------------
  let context = null;
  t.present = (pointer, width, height, x, y, w, h) => {
    const canvas = $('screen');
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      context = null;
    }
    if (!context) context = canvas.getContext('2d', { alpha: false });
    const frame = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(frame, width, height), 0, 0, x, y, w, h);
    if (t.frames++ === 0) t.firstFrameAt = performance.now();
  };

  // The caret blinks by the page's timer, in step with the other hosts'
  // (on for the first 266 ms of every 532): only its cell is drawn, and the
  // program is not woken for it.
  const CaretHalfPeriod = 266;
  let caret = null, caretTimer = null;
  const drawCaret = () => {
    clearTimeout(caretTimer);
    caretTimer = null;
    if (!caret || !context) return;
    const now = performance.now(), phase = now % (2 * CaretHalfPeriod);
    context.putImageData(phase < CaretHalfPeriod ? caret.on : caret.off, caret.x, caret.y);
    caretTimer = setTimeout(drawCaret, CaretHalfPeriod - phase % CaretHalfPeriod + 1);
  };
  t.caretCell = (x, y, w, h, on, off) => {
    const copy = (at) => new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4).slice(), w, h);
    caret = w > 0 ? { x, y, on: copy(on), off: copy(off) } : null;
    if (caret) drawCaret();
    else clearTimeout(caretTimer);
  };

  // Every mode fills the same 4:3 area, as large as the stage allows, in
  // whole device pixels at one scale across and down (a multiple of 4 by
  // the same multiple of 3), its corner on a device pixel: the browser then
  // neither blurs nor shifts it, and the pointer maps back exactly.
  t.layout = () => {
    const stage = $('stage'), canvas = $('screen');
    if (!stage || !canvas) return;
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const unit = Math.max(1, Math.floor(Math.min(box.width * ratio / 4, box.height * ratio / 3)));
    const w = unit * 4 / ratio, h = unit * 3 / ratio;
    const corner = (start, room, size) => Math.round((start + (room - size) / 2) * ratio) / ratio - start;
    for (const e of [canvas, $('ring')]) {
      if (!e) continue;
      e.style.width = w + 'px';
      e.style.height = h + 'px';
      e.style.left = corner(box.left, box.width, w) + 'px';
      e.style.top = corner(box.top, box.height, h) + 'px';
    }
    watchRatio(ratio);
  };

  // A zoom or a move to another screen changes the device pixel ratio.
  let ratioQuery = null;
  const watchRatio = (ratio) => {
    if (ratioQuery && ratioQuery.ratio === ratio) return;
    if (ratioQuery) ratioQuery.removeEventListener('change', t.layout);
    if (!window.matchMedia) return;
    ratioQuery = window.matchMedia('(resolution: ' + ratio + 'dppx)');
    ratioQuery.ratio = ratio;
    ratioQuery.addEventListener('change', t.layout);
  };

  // Where the pointer is over the picture, 0 to 1 across and down, through
  // the canvas's own box at full precision. Pointer events carry fractions
  // of CSS pixels; mouse events (and html5.h's) only whole ones, which at
  // some sizes and ratios land on the neighbouring emulated pixel. Each
  // pointer event comes before the mouse event the program reads.
  t.pointer = [0, 0];
  const track = (e) => {
    const canvas = $('screen');
    if (!canvas || (e.pointerType === 'touch' && !e.isPrimary)) return;
    const box = canvas.getBoundingClientRect();
    if (box.width > 0 && box.height > 0) t.pointer = [(e.clientX - box.left) / box.width, (e.clientY - box.top) / box.height];
  };
  for (const type of ['pointermove', 'pointerdown', 'pointerup']) document.addEventListener(type, track, true);

  // Touch on the picture is the mouse: a finger moves the pointer, and the
  // readout follows it while it is held; a second finger is both buttons
  // pressed together (move here), lifted when the fingers leave.
  const buttons = (pressed) => { if (Module._tellura_buttons) Module._tellura_buttons(pressed); };
  const fingers = new Set();
  const touchDown = (e) => {
    if (e.pointerType !== 'touch') return;
    e.preventDefault();   // no mouse events made up from the touch
    fingers.add(e.pointerId);
    buttons(fingers.size >= 2 ? 3 : 0);
  };
  const touchMove = (e) => {
    if (e.pointerType === 'touch' && e.isPrimary && fingers.has(e.pointerId)) buttons(fingers.size >= 2 ? 3 : 0);
  };
  const touchUp = (e) => {
    if (e.pointerType !== 'touch' || !fingers.delete(e.pointerId)) return;
    if (fingers.size === 0) buttons(0);
  };

  t.pointerHidden = (hidden) => { $('screen').style.cursor = hidden ? 'none' : ''; };

  t.toggleFullscreen = () => {
    const stage = $('stage');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  };

  // ---- what the screen shows, for the key bar and the text mirror -------
  // The program tells the page when it has drawn new text and settles to
  // wait, so those who read the screen's text look then, with no wake of
  // their own.
  t.caret = false;          // a line entry waits, its caret showing
  t.graphics = 0;           // 0 text, 1 VGA, 2 CGA
  t.watchers = [];          // called with the screen's text
  t.drawn = (caret, graphics, text) => {
    t.caret = !!caret;
    t.graphics = graphics;
    for (const watch of t.watchers) watch(text);
  };

  // ---- speaker -----------------------------------------------------------
  // The audio context sleeps again after each tone, so an idle page keeps
  // no audio thread busy.
  let audio = null, tones = 0;
  t.beep = (hz, ms) => {
    t.beeps++;
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!audio) audio = new Context();
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      const tone = audio.createOscillator(), gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = hz;
      gain.gain.value = 0.08;
      tone.connect(gain).connect(audio.destination);
      tone.start(audio.currentTime);
      tone.stop(audio.currentTime + ms / 1000);
      tones++;
      tone.onended = () => { if (--tones === 0) audio.suspend().catch(() => {}); };
    } catch (e) {
      // No sound is no reason to stop: the beep stays silent.
    }
  };

  // ---- waiting -----------------------------------------------------------
  let wakeUp = null;
  t.wait = (ms) => new Promise((resolve) => {
    const timer = setTimeout(() => { wakeUp = null; resolve(); }, ms);
    wakeUp = () => { clearTimeout(timer); wakeUp = null; resolve(); };
  });
  t.wake = () => { if (wakeUp) wakeUp(); };

  // ---- messages ----------------------------------------------------------
  const say = (id, lines) => {
    const box = $(id);
    if (!box) return;
    box.textContent = '';
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      box.appendChild(p);
    }
    box.hidden = lines.length === 0;
  };
  // An address of this page for `program`, keeping the other parameters
  // (the clock above all) but never a reset.
  const addressFor = (program, reset) => {
    const params = new URLSearchParams();
    params.set('program', program);
    new URLSearchParams(location.search).forEach((value, name) => {
      if (name !== 'program' && name !== 'reset') params.append(name, value);
    });
    if (reset) params.set('reset', '1');
    return '?' + params.toString();
  };
  const startLink = (program) => {
    const a = document.createElement('a');
    a.href = addressFor(program);
    a.textContent = 'Start ' + program + ' again';
    return a;
  };

  t.showErrors = (text) => {
    t.state = 'refused';
    $('loading').hidden = true;
    $('program').textContent = 'nothing';
    $('stage').hidden = true;
    document.body.classList.add('nostage');
    say('message', ['TELLURA does not start with this address:'].concat(text.trim().split('\n')));
    const p = document.createElement('p');
    const a = document.createElement('a');
    a.href = location.pathname;
    a.textContent = 'Start TLV35 with no parameters';
    p.appendChild(a);
    $('message').appendChild(p);
  };

  // The header, the title, the footer's keys and the links name the
  // program running now, through every hand-over.
  t.showProgram = (program) => {
    t.program = program;
    $('program').textContent = program;
    document.title = program + ' \u2013 TELLURA';
    for (const row of document.querySelectorAll('[data-keys]')) row.hidden = row.dataset.keys !== program;
    for (const a of document.querySelectorAll('a[data-program]')) a.href = addressFor(a.dataset.program);
    $('reset').href = addressFor(program, true);
    // The map page takes the clock alone.
    const clock = new URLSearchParams(location.search).get('clock');
    $('map-page').href = 'map.html' + (clock === null ? '' : '?clock=' + encodeURIComponent(clock));
    $('screen').setAttribute('aria-label', program + ' screen: type here; its text follows below');
  };

  t.started = (program) => {
    t.state = 'running';
    $('loading').hidden = true;
    t.showProgram(program);
    t.layout();
    // Keys go to the program while the picture has the focus.
    $('screen').focus({ preventScroll: true });
  };

  // The picture gives way to the message, whose link takes the focus: it
  // is where the eye, the finger and the keyboard are.
  t.ended = (status) => {
    t.state = 'ended';
    say('message', [status === 0 ? 'The program has ended.' : 'The program has stopped.']);
    const p = document.createElement('p');
    const again = startLink(t.program);
    p.appendChild(again);
    $('message').appendChild(p);
    $('stage').hidden = true;
    document.body.classList.add('nostage');
    if ($('keybar')) $('keybar').hidden = true;
    t.caretCell(0, 0, 0, 0, 0, 0);
    again.focus();
  };

  // ---- working folder ----------------------------------------------------
  const exists = (path) => { try { FS.stat(path); return true; } catch (e) { return false; } };
  let usable = false, pendingAbort = null;

  const reason = (err) => {
    const name = (err && err.name) || '';
    if (name === 'QuotaExceededError') return 'its storage for this page is full';
    if (name === 'InvalidStateError' || name === 'SecurityError') return 'it keeps no storage here (a private window?)';
    return (err && err.message) || String(err || 'the storage failed');
  };
  t.storageFailed = (err) => {
    t.storageError = reason(err);
    say('storage', ['Settings cannot be kept in this browser: ' + t.storageError +
      '. TELLURA goes on with what it has; changes last until the page is closed.']);
  };
  const storageWorks = () => {
    if (!t.storageError) return;
    t.storageError = '';
    say('storage', []);
  };

  // One sync, as a promise of its error (null when it worked). IndexedDB
  // reports some failures only as an aborted transaction, which IDBFS does
  // not pass on: that, and silence, count as failures too.
  const sync = (populate) => new Promise((resolve) => {
    let done = false;
    const finish = (err) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      pendingAbort = null;
      resolve(err || null);
    };
    const timer = setTimeout(() => finish(new Error('the storage did not answer')), 10000);
    pendingAbort = (err) => finish(err || new Error('the storage refused to write'));
    ownSync = true;
    try { FS.syncfs(populate, (err) => finish(err)); } catch (e) { finish(e); }
    ownSync = false;
  });

  // A program's fsync would sync the whole folder and, failing, stop the
  // program. The file is complete in memory when fsync returns; the folder
  // goes to storage after the rename that follows.
  let ownSync = false;
  const onlyOwnSyncs = (idbfs) => {
    const syncfs = idbfs.syncfs;
    idbfs.syncfs = (mount, populate, callback) => {
      if (!ownSync) { callback(null); return; }
      syncfs(mount, populate, callback);
    };
  };

  const watchAborts = (idbfs) => {
    const getDB = idbfs.getDB;
    idbfs.getDB = (name, callback) => getDB(name, (err, db) => {
      if (db && !db.telluraWatched) {
        db.telluraWatched = true;
        const transaction = db.transaction.bind(db);
        db.transaction = (...args) => {
          const tx = transaction(...args);
          tx.addEventListener('abort', () => { if (pendingAbort) pendingAbort(tx.error); });
          return tx;
        };
      }
      callback(err, db);
    });
  };

  let syncing = false, again = false;
  t.saveSoon = () => {
    if (!usable) return;
    if (syncing) { again = true; return; }
    syncing = true;
    (async () => {
      do {
        again = false;
        const err = await sync(false);
        if (err) t.storageFailed(err);
        else storageWorks();
      } while (again);
      syncing = false;
      t.saves++;
    })();
  };

  t.startStorage = async (reset) => {
    FS.mkdir(WorkDir);
    const idbfs = FS.filesystems.IDBFS;
    let hasStorage = false;
    try { hasStorage = typeof indexedDB !== 'undefined' && !!indexedDB; } catch (e) { hasStorage = false; }
    if (hasStorage && idbfs) {
      watchAborts(idbfs);
      onlyOwnSyncs(idbfs);
      FS.mount(idbfs, {}, WorkDir);
      const err = await sync(true);
      if (err) t.storageFailed(err);
      usable = !err;
    } else {
      t.storageFailed({ name: 'InvalidStateError' });
    }
    if (reset) {
      for (const name of FS.readdir(WorkDir)) {
        if (name !== '.' && name !== '..' && FS.isFile(FS.stat(WorkDir + '/' + name).mode)) FS.unlink(WorkDir + '/' + name);
      }
      // A reload afterwards keeps what the user does from now on.
      const params = new URLSearchParams(location.search);
      params.delete('reset');
      const rest = params.toString();
      history.replaceState(null, '', location.pathname + (rest ? '?' + rest : '') + location.hash);
    }
    // The installation's files, where the folder has none of that name
    // yet: what the user saved stays.
    t.seeded = [];
    for (const name of FS.readdir(InstallDir)) {
      if (name === '.' || name === '..' || exists(WorkDir + '/' + name)) continue;
      FS.writeFile(WorkDir + '/' + name, FS.readFile(InstallDir + '/' + name));
      t.seeded.push(name);
    }
    // Each save writes a new file and renames it over the old one: once
    // renamed, the folder goes to storage.
    const rename = FS.rename;
    FS.rename = (from, to) => {
      rename(from, to);
      const full = String(to).startsWith('/') ? String(to) : FS.cwd() + '/' + to;
      if (full.startsWith(WorkDir + '/')) t.saveSoon();
    };
    if (usable) {
      const err = await sync(false);
      if (err) t.storageFailed(err);
    }
    FS.chdir(WorkDir);
  };

  // ---- test hooks --------------------------------------------------------
  t.screenText = () => (Module._tellura_screen_text ? UTF8ToString(Module._tellura_screen_text()) : '');

  window.addEventListener('resize', () => t.layout());
  document.addEventListener('fullscreenchange', () => t.layout());
  t.ready(() => {
    t.layout();
    const reset = $('reset');
    if (reset) reset.addEventListener('click', (e) => {
      if (!window.confirm('Forget the settings and highlighted places saved in this browser, and start again with the shipped ones?')) e.preventDefault();
    });
    const canvas = $('screen');
    if (!canvas) return;
    // The stage changes size with the key bar, the menu and the messages too.
    if (window.ResizeObserver) new ResizeObserver(() => t.layout()).observe($('stage'));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // The program's mouse handler keeps the browser from focusing the
    // picture on a click: focus it here, so that typing follows the click.
    canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));
    canvas.addEventListener('pointerdown', touchDown);
    canvas.addEventListener('pointermove', touchMove);
    for (const type of ['pointerup', 'pointercancel']) canvas.addEventListener(type, touchUp);
  });
  return t;
})();

Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);
Module.onAbort = (what) => {
  Module.tellura.state = 'stopped';
  const box = document.getElementById('message');
  if (box) {
    box.textContent = 'TELLURA stopped: ' + what + '. Reload the page to start again.';
    box.hidden = false;
  }
};
