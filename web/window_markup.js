// The window's markup, made when the page is assembled: every control from
// the program's layout table, holding what the program shows at its start,
// so that the browser lays the window out while it reads the page; the
// page's script then finds each control by its name and only fills it.
// The program is the page's own, built for node (unitfund_prerender), started
// with the format of the page's first language; each text that another
// format, or figures to the penny, would change is listed, for the page to
// clear where the browser's format is another.
'use strict';
const { unitfundPlainFormat, unitfundCurrencyFormat, unitfundHandFormat, unitfundTextArguments } = require('./number_format.js');

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escape = (text) => String(text).replace(/[&<>"]/g, (c) => escapes[c]);

// One control's element as the page shows it: `state` holds what the program
// set (value, text, title, disabled, marked). Its place is a rule of the
// page's style sheet (controlRule), which its policy allows, as it allows
// no style attribute.
function controlMarkup(c, state, tabIndex, varies) {
  const attributes = [`id="${escape(c.name)}"`,
    `class="control ${c.kind}${c.large ? ' large' : ''}${state.marked ? ' marked' : ''}"`];
  if (tabIndex !== undefined) attributes.push(`tabindex="${tabIndex}"`);
  if (state.title) attributes.push(`title="${escape(state.title)}"`);
  if (state.disabled) attributes.push('disabled');
  if (varies) attributes.push(`data-varies="${escape(varies)}"`);
  const text = escape(state.text ?? c.text);
  if (c.kind === 'box') {
    attributes.unshift('type="text"');
    attributes.push('spellcheck="false"', 'autocomplete="off"', 'inputmode="decimal"',
      `value="${escape(state.value ?? '')}"`);
    return `<input ${attributes.join(' ')}>`;
  }
  if (c.kind === 'button') return `<button type="button" ${attributes.join(' ')}>${text}</button>`;
  if (c.kind === 'caption') return `<label for="${escape(c.buddy)}" ${attributes.join(' ')}>${text}</label>`;
  if (c.kind === 'value') attributes.push(`aria-label="${escape(c.label)}"`, 'role="status"');
  const tag = c.kind === 'frame' ? 'div' : 'span';
  return `<${tag} ${attributes.join(' ')}>${text}</${tag}>`;
}

// The names are the layout table's: letters and digits.
function controlRule(c, order) {
  if (!/^[A-Za-z][A-Za-z0-9_]*$/.test(c.name)) throw new Error(`window_markup.js: a control named ${c.name}`);
  const order_ = order === undefined ? '' : `;order:${order}`;
  return `#${c.name}{--x:${c.left};--y:${c.top};--w:${c.width};--h:${c.height}${order_}}`;
}

// The parts of the window: the diagram, the boxes with their captions, and
// the step buttons. In one column each caption stands before its box, the
// buttons after (their order); the keyboard visits the boxes and buttons in
// the window's order.
function windowMarkup(layout, states, varies) {
  const parts = { diagram: [], controls: [], steps: [] };
  const rules = [];
  const orders = new Map();
  let order = 0;
  const captionOf = new Map();
  for (const c of layout.controls) if (c.kind === 'caption') captionOf.set(c.buddy, c.name);
  for (const c of layout.controls)
    if (c.kind === 'box' && captionOf.has(c.name)) {
      orders.set(captionOf.get(c.name), order++);
      orders.set(c.name, order++);
    }
  for (const c of layout.controls) if (c.kind === 'button') orders.set(c.name, order++);
  const tabIndex = new Map(layout.tabOrder.map((name, index) => [name, index + 1]));
  for (const c of layout.controls) {
    const part = c.kind === 'button' ? 'steps' : ['caption', 'box'].includes(c.kind) ? 'controls' : 'diagram';
    parts[part].push(controlMarkup(c, states.get(c.name) || {}, tabIndex.get(c.name), varies.get(c.name)));
    rules.push(controlRule(c, orders.get(c.name)));
  }
  // The diagram's extent, for the one-column page (on the whole window: the
  // step bar stands just under the diagram).
  const drawn = layout.controls.filter((c) => !['caption', 'box', 'button'].includes(c.kind));
  const left = Math.min(...drawn.map((c) => c.left));
  const top = Math.min(...drawn.map((c) => c.top));
  const right = Math.max(...drawn.map((c) => c.left + c.width));
  const bottom = Math.max(...drawn.map((c) => c.top + c.height));
  const extent = { dx: left - 8, dy: top - 4, dw: right - left + 16, dh: bottom - top + 8 };
  rules.unshift(`#window{--dx:${extent.dx};--dy:${extent.dy};--dw:${extent.dw};--dh:${extent.dh}}`);
  return { parts: Object.fromEntries(Object.entries(parts).map(([k, v]) => [k, v.join('')])),
    css: `${rules.join('\n')}\n`, extent };
}

// What the program shows at its start with the given format and figures
// style: each control's value, text, title, disabled and marked state.
async function startStates(createProgram, format, penny) {
  const states = new Map();
  const state = (name) => {
    if (!states.has(name)) states.set(name, {});
    return states.get(name);
  };
  const view = {
    setBoxText: (name, text) => { state(name).value = text; },
    setText: (name, text) => { state(name).text = text; },
    setTooltip: (name, text) => { state(name).title = text; },
    setEnabled: (name, enabled) => { state(name).disabled = !enabled; },
    setMarked: (name, marked) => { state(name).marked = marked; },
    storedPennyFigures: () => penny,
  };
  // Nothing else is asked of a view at the start; the rest do nothing here.
  const program = await createProgram({ view: new Proxy(view, { get: (v, name) => v[name] || (() => undefined) }) });
  const ccall = (name, returns, types, args) => {
    const [programTypes, programArgs, release] = unitfundTextArguments(program, types, args);
    try {
      return program.ccall(name, returns, programTypes, programArgs);
    } finally {
      release();
    }
  };
  const layout = JSON.parse(ccall('unitfund_layout', 'string', [], []));
  const handed = typeof format === 'function' ? format(ccall) : format;
  unitfundHandFormat(ccall, handed);
  ccall('unitfund_start', null, ['string'], ['unitfund']);
  return { layout, states, handed };
}

// The window's markup for LANGUAGE, and what the page needs to know of it
// before the program starts: the format it was made with, each text that
// depends on the format or on the figures' style, the designed size and the
// program's shortcuts.
async function prerender(programPath, language) {
  const createProgram = require(programPath);
  const plain = unitfundPlainFormat(new Intl.Locale(language));
  const base = await startStates(createProgram, (ccall) =>
    unitfundCurrencyFormat(plain, ccall('unitfund_region_currency', 'string', ['string'], [plain.region])), false);
  const format = base.handed;
  // Each thing the texts may hang on, changed alone.
  const swap = (parts) => parts.map((p) => ({ type: p.type,
    value: p.type === 'decimal' ? format.group : p.type === 'group' ? format.decimal : p.value }));
  const variants = {
    separators: { ...format, decimal: format.group, group: format.decimal,
      positive: swap(format.positive), negative: swap(format.negative) },
    currency: { ...format, symbol: '\u00a4', positive: format.positive.map((p) => (p.type === 'currency'
      ? { type: p.type, value: '\u00a4' } : p)).reverse(), negative: format.negative.map((p) => (p.type === 'currency'
      ? { type: p.type, value: '\u00a4' } : p)).reverse() },
  };
  const fields = new Map(); // each control's texts that another start changes
  const hangsOn = new Map(); // and what changed
  const compare = (other, on) => {
    for (const [name, s] of base.states)
      for (const field of ['value', 'text', 'title']) {
        const o = other.states.get(name) || {};
        if ((s[field] ?? null) === (o[field] ?? null)) continue;
        fields.set(name, new Set([...(fields.get(name) || []), field]));
        hangsOn.set(name, new Set([...(hangsOn.get(name) || []), on]));
      }
  };
  for (const [on, variant] of Object.entries(variants)) compare(await startStates(createProgram, variant, false), on);
  compare(await startStates(createProgram, format, true), 'penny');
  // "value:separators", "text title:currency penny"
  const varies = new Map([...fields].map(([name, f]) => [name, `${[...f].join(' ')}:${[...hangsOn.get(name)].join(' ')}`]));
  const markup = windowMarkup(base.layout, base.states, varies);
  const shortcuts = base.layout.actions.filter((a) => a.shortcut).map((a) => a.shortcut);
  return {
    markup,
    layout: base.layout,
    early: {
      format: { decimal: format.decimal, group: format.group, region: format.region, currency: format.currency,
        positive: format.positive, negative: format.negative },
      shortcuts,
    },
    size: {
      width: base.layout.width,
      height: base.layout.height,
      dw: markup.extent.dw,
    },
  };
}

module.exports = { prerender };
