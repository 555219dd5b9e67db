// The page's view of the window: it builds every control from the program's
// layout table, hands each click, key and edit to the program, and shows what
// the program tells it. It decides nothing about the policy, and every text
// it shows is set as text, never as markup.
'use strict';
(() => {
  const page = document.getElementById('window');
  const controlsPart = document.getElementById('controls');
  const diagramPart = document.getElementById('diagram');
  const errorDialog = document.getElementById('error');
  const yearsDialog = document.getElementById('years');
  const menu = document.getElementById('menu');
  const tip = document.getElementById('tip');
  const endedLine = document.getElementById('ended');

  // A phone held upright: one column of boxes and buttons above the diagram.
  const columnWidth = 700;

  const elements = new Map(); // each control by its name
  const actionEnabled = [];
  let layout = null;
  let program = null;
  let zoom = 100;
  let ended = false;
  // The program's calls one after the other: one may wait for the dialog.
  let queue = Promise.resolve();

  // The language: ?lang=de-DE, else the browser's first.
  function language() {
    const asked = new URLSearchParams(location.search).get('lang');
    for (const candidate of [asked, ...(navigator.languages || []), navigator.language, 'en-GB']) {
      if (!candidate) continue;
      try {
        return new Intl.Locale(candidate);
      } catch (e) {
        // not a language tag: the next
      }
    }
    return new Intl.Locale('en-GB');
  }

  // Each text goes to the program as its UTF-8 bytes and their count, never
  // as a C string: a NUL stays part of the text, and a lone surrogate is
  // written as U+FFFD, as TextEncoder writes it.
  const encoder = new TextEncoder();
  function programArguments(values) {
    const types = [];
    const args = [];
    for (const value of values) {
      if (typeof value === 'number') {
        types.push('number');
        args.push(value);
      } else {
        const bytes = encoder.encode(value);
        types.push('array', 'number');
        args.push(bytes, bytes.length);
      }
    }
    return { types, args };
  }

  // A call that may wait for the dialog, after those before it.
  function call(name, ...values) {
    const { types, args } = programArguments(values);
    queue = queue.then(() => (ended ? undefined : program.ccall(name, null, types, args, { async: true })));
    return queue;
  }

  // A call that cannot wait, and the text it hands over.
  function callNow(name, ...values) {
    const { types, args } = programArguments(values);
    program.handedOver = '';
    program.ccall(name, null, types, args);
    return program.handedOver;
  }

  // --- The view the program talks to -----------------------------------------

  // "&OK" -> "OK" with the O as its access key, underlined.
  function setMnemonicText(button, text) {
    const at = text.indexOf('&');
    button.textContent = '';
    button.removeAttribute('accesskey');
    if (at < 0 || at + 1 >= text.length) {
      button.textContent = text.replace('&', '');
      return;
    }
    const key = document.createElement('u');
    key.textContent = text[at + 1];
    button.append(text.slice(0, at), key, text.slice(at + 2));
    button.accessKey = text[at + 1].toLowerCase();
  }

  function fillYears(table) {
    const grid = yearsDialog.querySelector('table');
    grid.textContent = '';
    const head = grid.createTHead().insertRow();
    for (const text of table.header) {
      const cell = document.createElement('th');
      cell.textContent = text;
      head.append(cell);
    }
    const body = grid.createTBody();
    for (const row of table.rows) {
      const line = body.insertRow();
      for (const c of row) {
        const cell = line.insertCell();
        cell.textContent = c.text;
        if (c.tooltip) cell.title = c.tooltip;
      }
    }
  }

  const view = {
    boxText: (name) => elements.get(name).value,
    setBoxText: (name, text) => {
      elements.get(name).value = text;
    },
    setText: (name, text) => {
      elements.get(name).textContent = text;
    },
    setTooltip: (name, text) => {
      const element = elements.get(name);
      if (text) element.title = text;
      else element.removeAttribute('title');
      if (tip.dataset.for === name) hideTip();
    },
    setEnabled: (name, enabled) => {
      elements.get(name).disabled = !enabled || ended;
    },
    setFocus: (name) => elements.get(name).focus(),
    setActionEnabled: (action, enabled) => {
      actionEnabled[action] = enabled;
    },
    setMarked: (name, marked) => elements.get(name).classList.toggle('marked', marked),
    selectBox: (name) => {
      const box = elements.get(name);
      box.focus();
      box.select();
    },
    setZoom: (percent) => {
      zoom = percent;
      fit();
    },
    showYears: (table, open) => {
      if (!open && !yearsDialog.open) return;
      fillYears(table);
      if (open && !yearsDialog.open) yearsDialog.show();
    },
    ask: (title, text, buttons, defaultButton) =>
      new Promise((resolve) => {
        document.getElementById('error-title').textContent = title;
        document.getElementById('error-text').textContent = text;
        const choices = [...errorDialog.querySelectorAll('.buttons button')];
        choices.forEach((button, index) => {
          setMnemonicText(button, buttons[index]);
          button.onclick = () => answer(index);
        });
        // Escape counts as the default button.
        errorDialog.oncancel = (event) => {
          event.preventDefault();
          answer(defaultButton);
        };
        function answer(index) {
          errorDialog.oncancel = null;
          errorDialog.close();
          resolve(index);
        }
        hideMenu();
        hideTip();
        errorDialog.showModal();
        choices[defaultButton].focus();
      }),
    endProgram: () => {
      ended = true;
      for (const element of page.querySelectorAll('input, button')) element.disabled = true;
      if (yearsDialog.open) yearsDialog.close();
      hideMenu();
      hideTip();
      endedLine.hidden = false;
      document.getElementById('restart').focus();
    },
    offerDownload: (name, text) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/html;charset=utf-8' }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    copyToClipboard: (text) => {
      const fallback = () => {
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
      };
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(fallback);
      else fallback();
    },
  };

  // --- The window from the layout table ----------------------------------------

  function build() {
    let order = 0;
    const captionOf = new Map();
    for (const c of layout.controls) if (c.kind === 'caption') captionOf.set(c.buddy, c);
    const made = [];
    for (const c of layout.controls) {
      let element;
      if (c.kind === 'box') {
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.setAttribute('inputmode', 'decimal');
        element.addEventListener('input', () => call('unitfund_box_edited', c.name));
      } else if (c.kind === 'button') {
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = c.text;
        element.addEventListener('click', () => call('unitfund_click', c.name));
      } else if (c.kind === 'caption') {
        element = document.createElement('label');
        element.htmlFor = c.buddy;
        element.textContent = c.text;
      } else {
        element = document.createElement(c.kind === 'frame' ? 'div' : 'span');
        element.textContent = c.text;
        if (c.kind === 'value') {
          element.setAttribute('aria-label', c.label);
          element.setAttribute('role', 'status');
          element.addEventListener('click', (event) => {
            event.stopPropagation();
            showTip(element);
          });
        }
      }
      element.id = c.name;
      element.className = `control ${c.kind}${c.large ? ' large' : ''}`;
      element.style.setProperty('--x', c.left);
      element.style.setProperty('--y', c.top);
      element.style.setProperty('--w', c.width);
      element.style.setProperty('--h', c.height);
      elements.set(c.name, element);
      made.push([c, element]);
    }
    // In one column each caption stands before its box, the buttons after.
    for (const [c, element] of made) {
      if (c.kind === 'box' && captionOf.has(c.name)) {
        const caption = elements.get(captionOf.get(c.name).name);
        caption.style.order = order++;
        element.style.order = order++;
      }
    }
    for (const [c, element] of made) {
      if (c.kind === 'button') element.style.order = order++;
      const part = ['caption', 'box', 'button'].includes(c.kind) ? controlsPart : diagramPart;
      part.append(element);
    }
    // The keyboard visits the boxes and buttons in the window's order.
    layout.tabOrder.forEach((name, index) => {
      elements.get(name).tabIndex = index + 1;
    });
    // The diagram's extent, for the one-column page.
    const drawn = layout.controls.filter((c) => !['caption', 'box', 'button'].includes(c.kind));
    const left = Math.min(...drawn.map((c) => c.left));
    const top = Math.min(...drawn.map((c) => c.top));
    const right = Math.max(...drawn.map((c) => c.left + c.width));
    const bottom = Math.max(...drawn.map((c) => c.top + c.height));
    diagramPart.style.setProperty('--dx', left - 8);
    diagramPart.style.setProperty('--dy', top - 4);
    diagramPart.style.setProperty('--dw', right - left + 16);
    diagramPart.style.setProperty('--dh', bottom - top + 8);
    buildMenu();
  }

  // The designed size where the page is wide enough; else scaled down to its
  // width, or, narrower still, one column; either way times the zoom, which
  // the user chose and may take beyond the page's width.
  function fit() {
    const width = document.documentElement.clientWidth;
    const column = width < columnWidth;
    document.body.classList.toggle('column', column);
    const zoomed = zoom / 100;
    document.documentElement.style.setProperty('--f', Math.min(1, width / layout.width) * zoomed);
    if (column) {
      const dw = Number(diagramPart.style.getPropertyValue('--dw'));
      diagramPart.style.setProperty('--g', Math.min(1, (width - 16) / dw) * zoomed);
    }
    if (!tip.hidden) hideTip();
  }

  // --- Tips, the menu and the keys ---------------------------------------------

  function showTip(element) {
    if (!element.title) return;
    tip.textContent = element.title;
    tip.dataset.for = element.id;
    tip.hidden = false;
    const box = element.getBoundingClientRect();
    const width = tip.offsetWidth;
    const left = Math.max(8, Math.min(box.left + window.scrollX, document.documentElement.clientWidth - width - 8));
    tip.style.left = `${left}px`;
    tip.style.top = `${box.bottom + window.scrollY + 4}px`;
  }

  function hideTip() {
    tip.hidden = true;
    delete tip.dataset.for;
  }

  function buildMenu() {
    for (const action of layout.actions) {
      const entry = document.createElement('button');
      entry.type = 'button';
      entry.setAttribute('role', 'menuitem');
      const text = document.createElement('span');
      text.textContent = action.text;
      const keys = document.createElement('span');
      keys.textContent = action.shortcut;
      entry.append(text, keys);
      entry.addEventListener('click', () => {
        hideMenu();
        act(action.id);
      });
      menu.append(entry);
    }
  }

  function showMenu(x, y) {
    [...menu.children].forEach((entry, index) => {
      entry.disabled = !actionEnabled[layout.actions[index].id];
    });
    menu.hidden = false;
    menu.style.left = `${Math.max(0, Math.min(x, document.documentElement.clientWidth - menu.offsetWidth))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, document.documentElement.clientHeight - menu.offsetHeight))}px`;
    const first = menu.querySelector('button:enabled');
    if (first) first.focus();
  }

  function hideMenu() {
    menu.hidden = true;
  }

  function act(id) {
    if (!ended && actionEnabled[id]) call('unitfund_act', id);
  }

  // The shortcut a key press spells, as the layout's actions spell theirs.
  function shortcutOf(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return '';
    let key = event.key;
    if (key === '=') key = '+'; // plus shares its key with "=" on most keyboards
    if (key.length === 1) key = key.toUpperCase();
    return `Ctrl+${event.shiftKey && key !== '+' ? 'Shift+' : ''}${key}`;
  }

  function onKey(event) {
    if (ended || errorDialog.open) return;
    if (event.key === 'Escape') {
      hideMenu();
      hideTip();
      return;
    }
    const shortcut = shortcutOf(event);
    const action = layout.actions.find((a) => a.shortcut === shortcut);
    if (!action) return;
    // In a box, Ctrl+Z undoes the typing, as a desktop's box does.
    if (shortcut === 'Ctrl+Z' && event.target instanceof HTMLInputElement) return;
    event.preventDefault();
    act(action.id);
  }

  // --- Start ----------------------------------------------------------------------

  // The browser's number format, handed to the program, which works out the
  // settings from it as the desktop does from its locale.
  function handNumberFormat(locale) {
    const part = (parts, type) => (parts.find((p) => p.type === type) || { value: '' }).value;
    const plain = new Intl.NumberFormat(locale).formatToParts(1234567.5);
    const region = locale.maximize().region || '';
    const currency = callNow('unitfund_region_currency', region);
    let positive = [];
    let negative = [];
    if (currency) {
      const format = new Intl.NumberFormat(locale, { style: 'currency', currency });
      positive = format.formatToParts(1234.5);
      negative = format.formatToParts(-1234.5);
    }
    callNow('unitfund_number_format', part(plain, 'decimal'), part(plain, 'group'), part(positive, 'currency'));
    for (const [isNegative, parts] of [[0, positive], [1, negative]])
      for (const p of parts)
        callNow('unitfund_number_part', isNegative, p.type, p.value);
  }

  function start(instance) {
    program = instance;
    layout = JSON.parse(callNow('unitfund_layout'));
    build();
    handNumberFormat(language());
    callNow('unitfund_start', 'unitfund');
    // The settings the program works with, for whoever wonders which the
    // browser gave: decimal, thousands, the two patterns and the symbol.
    page.dataset.numberSettings = callNow('unitfund_settings');
    fit();
    addEventListener('resize', fit);
    document.addEventListener('keydown', onKey);
    page.addEventListener('contextmenu', (event) => {
      if (ended || event.target instanceof HTMLInputElement) return;
      event.preventDefault();
      showMenu(event.clientX, event.clientY);
    });
    document.addEventListener('click', (event) => {
      if (!menu.contains(event.target)) hideMenu();
      if (event.target !== tip) hideTip();
    });
    yearsDialog.querySelector('.buttons button').addEventListener('click', () => yearsDialog.close());
    document.getElementById('restart').addEventListener('click', () => location.reload());
    elements.get(layout.tabOrder[0]).focus();
    document.body.dataset.ready = 'true';
    performance.mark('unitfund-ready'); // the window built and Reset usable
  }

  // The program, embedded in the page in base64: handed over, so that the
  // module fetches nothing.
  function embeddedProgram() {
    const text = document.getElementById('program').textContent;
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const bytes = atob(text);
    const program = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) program[i] = bytes.charCodeAt(i);
    return program;
  }
  const wasmBinary = embeddedProgram();
  createUnitFund({ view, wasmBinary }).then(start);
})();
