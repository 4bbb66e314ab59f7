// Shared by the display and remote pages: the WebSocket with reconnection,
// the connection state on <body>, and safe text and colour helpers.
// Everything that comes from the server is shown as text only.
'use strict';

const Kestra = (() => {
  const MIN_DELAY_MS = 1000;
  const MAX_DELAY_MS = 5000;

  function socketUrl(path) {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    return scheme + '//' + location.host + path;
  }

  function setConnection(state) {
    document.body.dataset.connection = state;
  }

  function setText(el, text) {
    if (el) el.textContent = text == null ? '' : String(text);
  }

  // Only "#RRGGBB" reaches a style; anything else falls back.
  function safeColor(value, fallback) {
    return typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : fallback;
  }

  function asArray(value) {
    return Array.isArray(value) ? value : [];
  }

  // Shrinks el's font until its text fits in maxLines lines without
  // overflowing sideways; the stylesheet's size is the largest used.
  function fitText(el, maxLines) {
    el.style.fontSize = '';
    const base = parseFloat(getComputedStyle(el).fontSize) || 16;
    const min = Math.max(14, base * 0.35);
    let size = base;
    const tooBig = () => {
      const lineHeight = parseFloat(getComputedStyle(el).lineHeight) || size * 1.15;
      return el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > lineHeight * maxLines + 2;
    };
    while (size > min && tooBig()) {
      size = Math.max(min, Math.floor(size * 0.9));
      el.style.fontSize = size + 'px';
    }
  }

  // Opens path and reopens it after a close, waiting 1 s, 2 s, 4 s, then 5 s
  // between attempts. handlers: open(conn), message(obj, conn), close(conn).
  // conn.stop() ends the reconnection (used after a refusal).
  function connect(path, handlers) {
    let socket = null;
    let delay = MIN_DELAY_MS;
    let timer = null;
    let stopped = false;

    const conn = {
      send(obj) {
        if (!socket || socket.readyState !== WebSocket.OPEN) return false;
        socket.send(JSON.stringify(obj));
        return true;
      },
      isOpen() {
        return !!socket && socket.readyState === WebSocket.OPEN;
      },
      // A message proved the link works: the next outage starts again at 1 s.
      resetBackoff() {
        delay = MIN_DELAY_MS;
      },
      stop() {
        stopped = true;
        clearTimeout(timer);
        timer = null;
        if (socket) socket.close();
      },
      start() {
        stopped = false;
        clearTimeout(timer);
        timer = null;
        delay = MIN_DELAY_MS;
        open();
      },
    };

    function scheduleReconnect() {
      if (stopped || timer) return;
      timer = setTimeout(() => {
        timer = null;
        open();
      }, delay);
      delay = Math.min(delay * 2, MAX_DELAY_MS);
    }

    function open() {
      if (stopped) return;
      if (socket && socket.readyState <= WebSocket.OPEN) return;
      setConnection('connecting');
      let ws;
      try {
        ws = new WebSocket(socketUrl(path));
      } catch (e) {
        setConnection('disconnected');
        scheduleReconnect();
        return;
      }
      socket = ws;
      ws.addEventListener('open', () => {
        if (ws !== socket) return;
        setConnection('connected');
        if (handlers.open) handlers.open(conn);
      });
      ws.addEventListener('message', (event) => {
        if (ws !== socket || typeof event.data !== 'string') return;
        let msg;
        try {
          msg = JSON.parse(event.data);
        } catch (e) {
          return;
        }
        if (msg && typeof msg === 'object' && handlers.message) handlers.message(msg, conn);
      });
      ws.addEventListener('close', () => {
        if (ws !== socket) return;
        socket = null;
        if (handlers.close) handlers.close(conn, stopped);
        if (!stopped) {
          setConnection('disconnected');
          scheduleReconnect();
        }
      });
    }

    // A phone puts background tabs to sleep; coming back should not wait
    // out the remaining backoff.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && !stopped && !socket && timer) {
        clearTimeout(timer);
        timer = null;
        open();
      }
    });

    open();
    return conn;
  }

  return { socketUrl, setConnection, setText, safeColor, asArray, fitText, connect };
})();
