// The programmer's phone remote: pairs with the code from the main window,
// then mirrors the player's state and sends the display's remote command codes.
'use strict';

(() => {
  const STORAGE_KEY = 'kestra-pairing-code';
  const REFUSAL_TEXTS = {
    'no-code': 'This remote needs a pairing code.',
    'wrong-code': 'That pairing code is not (or no longer) valid. Type the code shown in Kestra Player\u2019s main window.',
    'too-many-attempts': 'Too many wrong pairing codes. Wait a minute, then try again.',
  };
  const $ = (id) => document.getElementById(id);
  const el = {
    note: $('connection-note'),
    form: $('pair-form'),
    code: $('pair-code'),
    pairMessage: $('pair-message'),
    controls: $('controls'),
    status: $('status'),
    tempo: $('tempo'),
    nowHeading: $('now-heading'),
    nowPlaying: $('now-playing'),
    elapsed: $('elapsed'),
    separator: $('time-separator'),
    total: $('total'),
    next1: $('up-next-1'),
    next2: $('up-next-2'),
    message: $('remote-message'),
    pause: $('pause'),
  };
  const buttons = Array.from(document.querySelectorAll('button[data-code]'));

  let code = '';
  let conn = null;
  let paired = false;
  let messageTimer = 0;

  // Private browsing may refuse storage; the code then lasts for this page only.
  const store = {
    get() {
      try { return localStorage.getItem(STORAGE_KEY) || ''; } catch (e) { return ''; }
    },
    set(value) {
      try { localStorage.setItem(STORAGE_KEY, value); } catch (e) { /* kept in memory */ }
    },
    remove() {
      try { localStorage.removeItem(STORAGE_KEY); } catch (e) { /* nothing kept */ }
    },
  };

  // The QR code carries the code in the fragment, which never reaches the
  // server; take it, keep it, and clear it from the address bar.
  function takeCodeFromAddress() {
    const params = new URLSearchParams(location.hash.replace(/^#/, ''));
    const fromAddress = (params.get('code') || '').trim();
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
    if (fromAddress) store.set(fromAddress);
  }

  function showNote(text) {
    Kestra.setText(el.note, text);
    el.note.hidden = !text;
  }

  function showMessage(text) {
    clearTimeout(messageTimer);
    Kestra.setText(el.message, text);
    el.message.hidden = !text;
    if (text) messageTimer = setTimeout(() => showMessage(''), 5000);
  }

  function setButtonsEnabled(enabled) {
    for (const button of buttons) button.disabled = !enabled;
  }

  function showForm(text, reason) {
    paired = false;
    setButtonsEnabled(false);
    Kestra.setConnection('refused');
    document.body.dataset.reason = reason;
    showNote('');
    Kestra.setText(el.pairMessage, text);
    el.code.value = code;
    el.controls.hidden = true;
    el.form.hidden = false;
  }

  function setTimes(elapsed, total) {
    Kestra.setText(el.elapsed, elapsed);
    Kestra.setText(el.total, total);
    el.separator.hidden = !elapsed || !total;
  }

  function rowText(row) {
    return row && typeof row === 'object' && row.text != null ? String(row.text) : '';
  }

  // The one button both pauses and resumes; its caption says which it will do.
  function setStatus(status) {
    Kestra.setText(el.status, status);
    Kestra.setText(el.pause, status === 'Paused' ? 'Un-Pause' : 'Pause');
  }

  function applyState(s) {
    setStatus(s.status);
    Kestra.setText(el.tempo, s.tempo);
    Kestra.setText(el.nowHeading, s.heading || (s.message ? 'Message on the display:' : ''));
    Kestra.setText(el.nowPlaying, s.bigText);
    setTimes(s.elapsed, s.total);
    // A teaching or prepare marker says little alone: show the dance after it too.
    const rows = Kestra.asArray(s.upNext);
    const first = rows[0];
    const markerFirst = !!(first && typeof first === 'object' && first.marker);
    Kestra.setText(el.next1, rows.length ? rowText(first) : '(nothing queued)');
    Kestra.setText(el.next2, markerFirst ? rowText(rows[1]) : '');
    el.next2.parentElement.hidden = !markerFirst || !rowText(rows[1]);
  }

  function applyTick(t) {
    if ('status' in t) setStatus(t.status);
    if ('tempo' in t) Kestra.setText(el.tempo, t.tempo);
    if ('elapsed' in t || 'total' in t) {
      setTimes('elapsed' in t ? t.elapsed : el.elapsed.textContent,
        'total' in t ? t.total : el.total.textContent);
    }
  }

  const handlers = {
    open(c) {
      showNote('Pairing\u2026');
      c.send({ type: 'pair', code });
    },
    message(msg, c) {
      switch (msg.type) {
        case 'paired':
          c.resetBackoff();
          paired = true;
          delete document.body.dataset.reason;
          Kestra.setConnection('paired');
          showNote('');
          el.form.hidden = true;
          el.controls.hidden = false;
          setButtonsEnabled(true);
          break;
        case 'state':
          if (paired) applyState(msg);
          break;
        case 'tick':
          if (paired) applyTick(msg);
          break;
        case 'refused': {
          const reason = typeof msg.reason === 'string' ? msg.reason : '';
          c.stop();
          if (reason === 'wrong-code') {
            store.remove();
            code = '';
          }
          const text = typeof msg.text === 'string' && msg.text ? msg.text
            : REFUSAL_TEXTS[reason] || 'Kestra Player refused this remote.';
          showForm(text, reason);
          break;
        }
        case 'error':
          showMessage(typeof msg.text === 'string' && msg.text ? msg.text : 'Kestra Player did not understand that.');
          break;
        default:
          break;
      }
    },
    close(c, stopped) {
      if (stopped) return;
      paired = false;
      setButtonsEnabled(false);
      showNote('Reconnecting\u2026');
    },
  };

  function startPairing() {
    if (!code) {
      showForm(REFUSAL_TEXTS['no-code'], 'no-code');
      return;
    }
    el.form.hidden = true;
    showNote('Connecting\u2026');
    if (conn) conn.start();
    else conn = Kestra.connect('/ws/remote', handlers);
  }

  document.addEventListener('DOMContentLoaded', () => {
    setButtonsEnabled(false);
    showNote('');
    takeCodeFromAddress();
    code = store.get();

    el.form.addEventListener('submit', (event) => {
      event.preventDefault();
      const typed = el.code.value.trim();
      if (!typed) {
        Kestra.setText(el.pairMessage, 'Type the pairing code first.');
        return;
      }
      code = typed;
      store.set(code);
      startPairing();
    });

    for (const button of buttons) {
      button.addEventListener('click', () => {
        if (!paired || !conn || !conn.send({ type: 'command', code: button.dataset.code })) {
          showMessage('Not connected to Kestra Player.');
        }
      });
    }

    // A code scanned while this page is already open arrives as a new
    // fragment, without a reload.
    window.addEventListener('hashchange', () => {
      if (!/(^|[#&])code=/.test(location.hash)) return;
      takeCodeFromAddress();
      const fresh = store.get();
      if (!fresh || (fresh === code && paired)) return;
      code = fresh;
      if (conn) conn.stop();
      startPairing();
    });

    startPairing();
  });
})();
